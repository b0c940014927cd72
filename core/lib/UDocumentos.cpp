/*
 * Computes and checks the two trailing digits of CPF and CNPJ numbers, and formats such numbers
 * for display. A base passes through baseDigits into a digit array, checkDigits appends the
 * computed digits, and digitsMatch compares them with the last two characters given. The
 * validators test the length before slicing, and report failures to the operator themselves.
 */
#include "core/lib/UDocumentos.h"

#include <algorithm>

#include "core/lib/NumberText.h"
#include "platform/base/MessageService.h"

namespace kdv {

namespace {

const QString kAviso = QStringLiteral("Aviso");
const QString kCpfIncorreto = QStringLiteral("CPF informado está incorreto. Verifique.");
const QString kCnpjIncorreto = QStringLiteral("CPF/CNPJ informado está incorreto. Verifique.");
const QString kCgcTamanho = QStringLiteral("CGC esta com a quantidade de digito(s) incorreto.");
const QString kCgcDigito = QStringLiteral("CGC esta com o digito verificador inválido.");
const QString kCpfTamanho = QStringLiteral("CPF esta com a quantidade de digito(s) incorreto.");
const QString kCpfDigito = QStringLiteral("CPF esta com o digito verificador invalido.");

void aviso(const QString& text) {
    ui::showMessage(ui::MsgIcon::None, kAviso, text);
}

// Reads the first N digits of a base, skipping the formatting characters when the base is
// written formatted (told by the character at markPos). False when fewer than N digits lead.
template <int N>
bool baseDigits(QStringView text, qsizetype markPos, QChar mark, QStringView skipped, int* d) {
    // One character decides the form: with the mark at markPos the skipped characters are ignored
    // anywhere, without it any of them ends the reading as a failure.
    const bool formatted = text.size() > markPos && text[markPos] == mark;
    int n = 0;
    for (qsizetype i = 0; i < text.size() && n < N; ++i) {
        const QChar c = text[i];
        if (formatted && skipped.contains(c))
            continue;
        if (!isAsciiDigit(c))
            return false;
        d[n++] = c.unicode() - u'0';
    }
    return n == N;
}

int checkDigit(int sum) {
    // Remainders 0 and 1 would give 11 and 10, which do not fit one digit, so both become 0. A
    // remainder of 8 gives 3.
    const int r = sum % 11;
    return r < 2 ? 0 : 11 - r;
}

// The check digits of the digits given, weights running 2..maxWeight from the right and
// starting again at 2.
template <int N>
int checkDigits(int* d, int maxWeight) {
    auto digitOver = [&](int count) {
        int sum = 0;
        int weight = 2;
        for (int i = count - 1; i >= 0; --i) {
            sum += d[i] * weight;
            weight = weight == maxWeight ? 2 : weight + 1;
        }
        return checkDigit(sum);
    };
    // The first digit must be stored before the second call, which sums over it too, so the array
    // needs N + 1 places. For 111444777 the sums are 162 (remainder 8, digit 3) and then 204
    // (remainder 6, digit 5), giving 35.
    d[N] = digitOver(N);
    return d[N] * 10 + digitOver(N + 1);
}

bool digitsMatch(QStringView text, qsizetype length, int expected) {
    const auto given = parseTwoDigits(text.mid(length - 2, 2));
    // A base that could not be read arrives as -1 and is refused whatever the last two characters
    // are.
    return expected >= 0 && given && *given == expected;
}

}  // namespace

int DigitoCPF(QStringView base) {
    int d[10];
    if (!baseDigits<9>(base, 3, u'.', u".- ", d))
        return -1;
    // Ten digits at most are weighted, 2 to 11, so the weights do not start over for a CPF.
    return checkDigits<9>(d, 11);
}

int DigitoCNPJ(QStringView base) {
    int d[13];
    if (!baseDigits<12>(base, 10, u'/', u"./- ", d))
        return -1;
    // Here they do: the twelve base digits take 2 to 9 from the right, then 2 to 5.
    return checkDigits<12>(d, 9);
}

bool ValidaCPF(const QString& cpf) {
    QString text = cpf;
    // Drops spaces anywhere, so a number typed in groups passes; the trim then takes other white
    // space off the ends.
    text.remove(u' ');
    text = text.trimmed();
    if (text.size() == 11 && digitsMatch(text, 11, DigitoCPF(QStringView(text).left(9))))
        return true;
    aviso(kCpfIncorreto);
    return false;
}

bool ValidaCNPJ(const QString& cnpj) {
    if (cnpj.size() == 14 && digitsMatch(cnpj, 14, DigitoCNPJ(QStringView(cnpj).left(12))))
        return true;
    aviso(kCnpjIncorreto);
    return false;
}

namespace vrFuncV51 {

bool ValidaCPF(const QString& cpf) {
    if (cpf.size() != 11) {
        aviso(kCpfTamanho);
        return false;
    }
    if (!digitsMatch(cpf, 11, DigitoCPF(QStringView(cpf).left(9)))) {
        aviso(kCpfDigito);
        return false;
    }
    return true;
}

bool ValidaCGC(const QString& cgc) {
    if (cgc.size() != 14) {
        aviso(kCgcTamanho);
        return false;
    }
    if (!digitsMatch(cgc, 14, DigitoCNPJ(QStringView(cgc).left(12)))) {
        aviso(kCgcDigito);
        return false;
    }
    return true;
}

}  // namespace vrFuncV51

QString FormataCPFCNPJ(const QString& numero) {
    const QString n = numero.trimmed();
    // The empty test is needed because all_of holds for an empty range. Check digits are not
    // verified here, so a wrong number is formatted as well.
    if (n.isEmpty() || !std::all_of(n.begin(), n.end(), isAsciiDigit))
        return numero;
    if (n.size() == 11)
        return QStringLiteral("%1.%2.%3-%4")
            .arg(n.mid(0, 3), n.mid(3, 3), n.mid(6, 3), n.mid(9, 2));
    if (n.size() == 14)
        return QStringLiteral("%1.%2.%3/%4-%5")
            .arg(n.mid(0, 2), n.mid(2, 3), n.mid(5, 3), n.mid(8, 4), n.mid(12, 2));
    return numero;
}

}  // namespace kdv
