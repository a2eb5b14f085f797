#pragma once
// The translation pass over a form: every visible text of the form and of
// its controls (window title, labels, buttons, check boxes, group boxes, tab
// texts, combo and list items, list headers, menu and action texts, tool tips,
// placeholder and accessible texts) goes through _() once.
//
// The pass runs only while form translation is switched on; the test bench
// switches it on when its language is English. Other programs never switch
// it on, so their forms stay as designed.

class QWidget;

void SetFormTranslation(bool on);

// Translates the form's texts when form translation is on.
void TranslateForm(QWidget *form);
