/*
 * Constructors only; the default one creates the component through TarvoComponent::Create.
 */
#include "Tarvo.h"

#include "TarvoComponent.h"

TTarvo::TTarvo() : m_component(TarvoComponent::Create()) {}

TTarvo::TTarvo(std::shared_ptr<ITarvo51> component) : m_component(std::move(component)) {}

TTarvo::~TTarvo() = default;
