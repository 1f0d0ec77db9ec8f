#pragma once

// Marks a text of a message table for the translation tools (lupdate reads the macro as
// QT_TRANSLATE_NOOP) and leaves it as it is: the table keeps the English text, and the user
// interface looks it up in the catalogue under context when it shows it. Needs no Qt.
#define TWK_TRANSLATABLE(context, text) text
