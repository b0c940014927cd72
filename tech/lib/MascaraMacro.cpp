/*
 * Turns a macro mask into a list of labels and fields, and turns that list plus the operator's
 * input into the texts to queue. LeMascaraAutotrac and LeMascaraJabur each scan the mask once,
 * keeping plain characters in a pending text that becomes a label when a mark or the end is met.
 * The text builders then walk the elements in the same order and take one typed string per field,
 * so the input list must follow the order of the fields, labels not counted.
 */
#include "tech/lib/MascaraMacro.h"

#include <algorithm>

namespace kdv::tech {

namespace {

const QChar kDigito = QLatin1Char('9');
const QChar kCaractere = QLatin1Char('c');

bool entrada(QChar c) {
    return c == kDigito || c == kCaractere;
}

// The longest text an edit holds; a longer field (a mistyped mask read from the database) would
// take the memory and the screen.
constexpr int kMaiorCampo = 32767;

// A length written in decimal digits only, no longer than a field can be; -1 otherwise.
int tamanhoDecimal(const QString& texto) {
    // The digits are checked first because toInt alone would also accept a sign or surrounding
    // blanks, such as "+5".
    if (texto.isEmpty() || !std::all_of(texto.begin(), texto.end(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        }))
        return -1;
    bool ok = false;
    const int valor = texto.toInt(&ok);
    // A number too large for an int clears ok and is refused like one above kMaiorCampo.
    return ok && valor <= kMaiorCampo ? valor : -1;
}

ElementoFormulario rotulo(const QString& texto, int linha, int coluna, int folgas) {
    ElementoFormulario e;
    e.linha = linha;
    e.coluna = coluna;
    e.folgas = folgas;
    e.texto = texto;
    return e;
}

ElementoFormulario campo(const QString& modelo, int linha, int coluna, int folgas) {
    ElementoFormulario e = rotulo(QString(), linha, coluna, folgas);
    e.campo = true;
    e.modelo = modelo;
    return e;
}

QString texto(int tamanho, QChar c) {
    return QString(tamanho, c);
}

}  // namespace

int FormularioMacro::campos() const {
    return int(std::count_if(elementos.begin(), elementos.end(),
                             [](const ElementoFormulario& e) { return e.campo; }));
}

FormularioMacro LeMascaraAutotrac(const QString& mascara) {
    FormularioMacro f;
    int linha = 0;
    int coluna = 0;
    int folgas = 0;
    QString pendente;
    // The pending text as a label where the line stands; the line goes on after it.
    const auto fechaRotulo = [&] {
        if (pendente.isEmpty())
            return;
        // The label takes the position where its text began, since coluna moves on only
        // afterwards.
        f.elementos.append(rotulo(pendente, linha, coluna, folgas));
        coluna += int(pendente.size());
        pendente.clear();
    };
    for (int i = 0; i < mascara.size();) {
        const QChar c = mascara[i];
        if (c == QLatin1Char('\\')) {
            fechaRotulo();
            ++linha;
            coluna = 0;
            folgas = 0;
            ++i;
        } else if (c == QLatin1Char('_')) {
            fechaRotulo();
            const QString marca = mascara.mid(i, 6);  // "_", type, length
            const QString tipo = marca.mid(1, 3);
            // A mark cut short by the end of the mask has fewer than 6 characters and counts as
            // malformed.
            const int tamanho = marca.size() == 6 ? tamanhoDecimal(marca.mid(4, 2)) : -1;
            if (tamanho < 0) {
                // The text before the mark was already closed, so pendente is empty and can carry
                // the mark itself as a label.
                pendente = marca;
                fechaRotulo();
            } else {
                const QString modelo = tipo == QLatin1String("011")   ? QStringLiteral("99:99")
                                       : tipo == QLatin1String("009") ? QStringLiteral("99/99")
                                                                      : texto(tamanho, kCaractere);
                f.elementos.append(campo(modelo, linha, coluna, folgas));
                coluna += int(modelo.size());
                // Only a field adds a gap; whatever follows it on the line is shifted by one more.
                ++folgas;
            }
            i += int(marca.size());
        } else {
            pendente += c;
            ++i;
        }
    }
    fechaRotulo();
    return f;
}

FormularioMacro LeMascaraJabur(const QString& mascara) {
    FormularioMacro f;
    int linha = 0;
    QString pendente;
    qsizetype inicioPrevia = 0;  // where the next field's preview text starts
    for (int i = 0; i < mascara.size();) {
        if (mascara[i] != QLatin1Char('\\')) {
            pendente += mascara[i++];
            continue;
        }
        // A group "\length\type\": the text before it is its label, the field follows it.
        int coluna = 0;
        int folgas = 0;
        if (!pendente.isEmpty()) {
            f.elementos.append(rotulo(pendente, linha, 0, 0));
            f.previa += pendente + QLatin1Char(' ');
            coluna = int(pendente.size());
            folgas = 1;
            pendente.clear();
        }
        const qsizetype fimTamanho = mascara.indexOf(QLatin1Char('\\'), i + 1);
        // The closing "\" is sought from two places after the length's end, so the type takes at
        // least one character; only its first one is read.
        const qsizetype fimGrupo = fimTamanho < 0 || fimTamanho + 1 >= mascara.size()
                                       ? -1
                                       : mascara.indexOf(QLatin1Char('\\'), fimTamanho + 2);
        if (fimGrupo < 0) {
            // A group the mask ends inside cannot be split, so all the rest becomes one label and
            // reading stops.
            f.elementos.append(rotulo(mascara.mid(i), linha, coluna, folgas));
            return f;
        }
        const int tamanho = tamanhoDecimal(mascara.mid(i + 1, fimTamanho - i - 1));
        if (tamanho < 0) {
            f.elementos.append(rotulo(mascara.mid(i, fimGrupo - i + 1), linha, coluna, folgas));
        } else if (tamanho > 0) {
            const QChar tipo = mascara[fimTamanho + 1];
            ElementoFormulario e = campo(tipo == QLatin1Char('0')   ? texto(tamanho, kDigito)
                                         : tipo == QLatin1Char('2') ? QStringLiteral("99/99/99")
                                         : tipo == QLatin1Char('3') ? QStringLiteral("99:99")
                                                                    : texto(tamanho, kCaractere),
                                         linha, coluna, folgas);
            // Only the date and time templates contain separators, so TextoCampo has something to
            // put back for these two types alone.
            e.separadoresNoTexto = tipo == QLatin1Char('2') || tipo == QLatin1Char('3');
            const qsizetype marca = f.previa.size();
            f.previa += QStringLiteral("* ");
            e.previa = f.previa.mid(inicioPrevia, marca - inicioPrevia);
            // The "*" itself is skipped but the blank after it is kept, which is why later
            // previews start with a blank.
            inicioPrevia = marca + 1;
            f.elementos.append(e);
        }
        ++linha;  // a group ends its line
        i = int(fimGrupo) + 1;
    }
    if (!pendente.isEmpty())
        f.elementos.append(rotulo(pendente, linha, 0, 0));
    return f;
}

int PosicoesEntrada(const QString& modelo) {
    // Separators are not counted: "99/99/99" has 6 positions and "99:99" has 4.
    return int(std::count_if(modelo.begin(), modelo.end(), entrada));
}

QString ValorCampo(const QString& digitado) {
    QString valor = digitado;
    while (valor.endsWith(QLatin1Char(' ')))
        valor.chop(1);
    return valor;
}

QString TextoCampo(const ElementoFormulario& campo, const QString& digitado) {
    if (!campo.separadoresNoTexto)
        return ValorCampo(digitado);
    QString lido;
    int k = 0;
    // Typed characters fill the input positions in turn and separators are copied: "0503" in
    // "99/99/99" reads "05/03/  ", which ends as "05/03/".
    for (const QChar c : campo.modelo)
        lido += entrada(c) ? (k < digitado.size() ? digitado[k++] : QLatin1Char(' ')) : c;
    return ValorCampo(lido);
}

QString BinarioAutotrac(const FormularioMacro& formulario, const QStringList& digitados) {
    QString binario;
    int k = 0;
    for (const ElementoFormulario& e : formulario.elementos)
        if (e.campo)
            binario += QLatin1Char('_') + ValorCampo(digitados.value(k++));
    // value() returns an empty text past the end of the list, so a field without input still
    // writes its "_": "AB" and nothing give "_AB_".
    return binario;
}

QString LegivelAutotracWeb(const FormularioMacro& formulario, const QStringList& digitados) {
    QString legivel;
    int k = 0;
    // The first element gets its blank too: the label "Hora" and the input "1230" give " Hora
    // 1230".
    for (const ElementoFormulario& e : formulario.elementos)
        legivel += QLatin1Char(' ') + (e.campo ? ValorCampo(digitados.value(k++)) : e.texto);
    return legivel;
}

// For the mask "Placa\7\1\Data\8\2\" with "ABC1234" and "050324" typed, legivel is "Placa ABC1234
// Data 05/03/24" and binario is "|ABC1234|050324|": only the readable text gets the separators.
TextosFormularioJabur TextosJabur(const FormularioMacro& formulario, const QStringList& digitados) {
    TextosFormularioJabur t;
    const auto& elementos = formulario.elementos;
    // Stays -1 when the form has no field, so that every label counts as following the last one.
    qsizetype ultimoCampo = -1;
    for (qsizetype i = 0; i < elementos.size(); ++i)
        if (elementos[i].campo)
            ultimoCampo = i;
    int k = 0;
    for (qsizetype i = 0; i < elementos.size(); ++i) {
        const ElementoFormulario& e = elementos[i];
        if (e.campo) {
            const QString digitado = digitados.value(k++);
            t.legivel += e.previa + TextoCampo(e, digitado);
            t.binario += QLatin1Char('|') + ValorCampo(digitado);
        } else if (i > ultimoCampo) {
            t.legivel += e.texto;  // the labels before a field are part of its preview text
        }
    }
    // Without fields the binary text stays empty instead of being a lone "|".
    if (!t.binario.isEmpty())
        t.binario += QLatin1Char('|');
    return t;
}

}  // namespace kdv::tech
