#pragma once
// Formatting a text through an input mask, as a masked edit shows it once the text is typed in.

#include <QString>

namespace kdv {

// Mask characters: L/l letter, A/a letter or digit, C/c any character, 0/9 digit, # digit or
// sign (upper case required, lower case optional: typing fills either); > upper-cases and <
// lower-cases what follows, <> stops that; \ makes the next character literal; _ is a blank;
// ! takes no position; every other character is a literal kept in the result. Each character
// of the text goes to the next free position when it fits there, and the positions move past
// literals on their own; a character that does not fit is ignored, unless the literals right
// after the position hold it: then the position moves past it ("12.3" in "999.999" gives
// "12 .3  "). Positions left empty read as blanks.
// "999.999.999-99" with "11144477735" gives "111.444.777-35".
QString FormataMascara(const QString& mascara, const QString& texto);

}  // namespace kdv
