#pragma once
// Check digits and validation of the Brazilian taxpayer numbers: CPF (persons) and CNPJ (firms,
// CGC being its older name).

#include <QString>

namespace kdv {

// The two check digits of a 9-digit CPF base as one number ("05" gives 5); a base written as
// 000.000.000 is accepted. -1 when the text does not begin with 9 digits.
int DigitoCPF(QStringView base);
// The two check digits of a 12-digit CNPJ base, the same way; 00.000.000/0000 is accepted.
int DigitoCNPJ(QStringView base);

// 11 digits once blanks are removed, with the right check digits; otherwise tells the operator.
bool ValidaCPF(const QString& cpf);
// Exactly 14 digits as given (a formatted CNPJ is refused), with the right check digits;
// otherwise tells the operator.
bool ValidaCNPJ(const QString& cnpj);

// 11 digits (blanks around them do not count) as a CPF "999.999.999-99", 14 as a CNPJ
// "99.999.999/9999-99"; any other text as it is.
QString FormataCPFCNPJ(const QString& numero);

// The second utility unit's variants: the same checks with messages that tell a wrong length
// from wrong check digits; its CPF check removes no blanks.
namespace vrFuncV51 {
using kdv::DigitoCNPJ;
using kdv::DigitoCPF;
bool ValidaCPF(const QString& cpf);
bool ValidaCGC(const QString& cgc);
}  // namespace vrFuncV51

}  // namespace kdv
