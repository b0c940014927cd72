#include "registers/FiltroNomes.h"

#include "core/lib/UAcentos.h"

namespace kdv::registers {

namespace {

const QString kAcentuadas = QStringLiteral("áéíóúàèìòùâêîôûäëïöüãõñçÁÉÍÓÚÀÈÌÒÙÂÊÎÔÛÄËÏÖÜÃÕÑÇ");
const QString kSemAcento = QStringLiteral("AEIOUAEIOUAEIOUAEIOUAONCAEIOUAEIOUAEIOUAEIOUAONC");
// Digits, signs, the quote, grave, acute and diaeresis, and the other symbols and letters
// no name holds.
const QString kRecusados = QStringLiteral(
    "0123456789<>!@#$%&*()_-+={}[]?;:,.|/\\'~^\"`´¨"
    "æÆø£Øƒªº°§¢¹²³¿®½¼ßµþýÝ¬");

}  // namespace

QString FiltraNome(const QString& texto) {
    const QString dobrado = RemoveAcentos(texto, kAcentuadas, kSemAcento);
    QString nome;
    nome.reserve(dobrado.size());
    for (QChar c : dobrado)
        if (!kRecusados.contains(c))
            nome += c;
    return nome;
}

}  // namespace kdv::registers
