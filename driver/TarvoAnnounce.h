#pragma once
// The UDP port on which network cash registers announce themselves and
// programs listen for them. Devices (the virtual cash register) and the
// programs that look for them take it from here, so that both move together
// when the environment variable names another port (tests, and a second copy
// of a program for diagnosis, need not compete for the real port).

#include <QtGlobal>

constexpr quint16 TarvoDefaultAnnouncePort = 16327;
constexpr const char *TarvoAnnouncePortVariable = "TARVO_ANNOUNCE_PORT";

// The variable's value when it is a port number (1 to 65535 in decimal
// digits), otherwise TarvoDefaultAnnouncePort.
quint16 TarvoAnnouncePort();
