/*
 * Turns a chosen macro into the texts it is queued with, by one of two routes. Without a form, the
 * mask is normalised into lines and three independent rules pick the command, binary and note
 * texts. With a form, the mask is first parsed by form type, and the parsed form and the typed
 * values then go back in under the same type. Binary and note stay unset unless a branch fills
 * them.
 */
#include "tech/lib/TextosMacro.h"

#include <QRegularExpression>

namespace kdv::tech {

QStringList LinhasDaMascara(const QString& dsMascara) {
    // CR LF has to come first in the alternation; otherwise the pair would count as two breaks and
    // add an empty line between every two lines.
    static const QRegularExpression quebra(QStringLiteral("\r\n|\r|\n"));
    QStringList linhas = dsMascara.split(quebra);
    // Only one trailing empty piece goes: "A\r\n" gives one line, while "A\r\n\r\n" gives "A" and
    // an empty line.
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();  // the empty mask too: no line
    return linhas;
}

QString LinhasMascara(const QString& dsMascara) {
    QString texto;
    for (const QString& linha : LinhasDaMascara(dsMascara))
        texto += linha + QStringLiteral("\r\n");
    return texto;
}

TextosMacro TextosDaLista(const RegrasTextoMacro& regras, const MacroEscolhida& macro) {
    const QString linhas = LinhasMascara(macro.dsMascara);
    const QString separador = QStringLiteral(" - ");
    TextosMacro t;
    switch (regras.comando) {
        case TextoComandoMacro::TextoLista:
            t.comando = macro.textoLista;
            break;
        case TextoComandoMacro::Mascara:
            t.comando = macro.dsMascara;
            break;
        case TextoComandoMacro::ListaELinhas:
            t.comando = macro.textoLista + separador + linhas;
            break;
        case TextoComandoMacro::MsgPadrao:
            t.comando = macro.dsMsgPadrao;
            break;
        case TextoComandoMacro::LinhasMascara:
            t.comando = linhas;
            break;
        case TextoComandoMacro::NumeroELinhasAparado:
            // Trimming also removes the CR LF that follows the last mask line: number "12" with
            // mask "A\r\nB" gives "12 - A\r\nB".
            t.comando = (macro.nrMacro + separador + linhas).trimmed();
            break;
    }
    switch (regras.binario) {
        case TextoBinarioMacro::NrMacro:
            t.binario = macro.nrMacro;
            break;
        case TextoBinarioMacro::LinhasMascara:
            t.binario = linhas;
            break;
        case TextoBinarioMacro::Mascara:
            t.binario = macro.dsMascara;
            break;
    }
    switch (regras.nota) {
        case NotaMacro::Nenhuma:
            break;
        case NotaMacro::TextoLista:
            t.nota = macro.textoLista;
            break;
        case NotaMacro::ListaELinhas:
            t.nota = macro.textoLista + QStringLiteral("| ") + linhas;
            break;
    }
    return t;
}

FormularioMacro LeMascara(TipoFormulario tipo, const QString& dsMascara) {
    switch (tipo) {
        case TipoFormulario::Nenhum:
            break;
        case TipoFormulario::Autotrac:
        case TipoFormulario::AutotracWeb:
            return LeMascaraAutotrac(dsMascara);
        case TipoFormulario::Jabur:
            return LeMascaraJabur(dsMascara);
    }
    return {};
}

TextosMacro TextosDoFormulario(TipoFormulario tipo, const FormularioMacro& formulario,
                               const QStringList& digitados, const MacroEscolhida& macro) {
    TextosMacro t;
    switch (tipo) {
        case TipoFormulario::Nenhum:
            break;
        case TipoFormulario::Autotrac: {
            t.comando = macro.dsMacroCli;
            const QString binario = BinarioAutotrac(formulario, digitados);
            // An empty binary leaves the optional unset, so the row carries NULL and not an empty
            // text.
            if (!binario.isEmpty())
                t.binario = binario;
            t.nota = macro.textoLista;
            break;
        }
        case TipoFormulario::AutotracWeb:
            t.comando = LegivelAutotracWeb(formulario, digitados);
            // Here the form's elements decide, not the typed values: a mask that parsed to no
            // element leaves the binary unset.
            if (!formulario.elementos.isEmpty())
                t.binario = macro.dsMacroCli;
            t.nota = macro.textoLista;
            break;
        case TipoFormulario::Jabur: {
            const TextosFormularioJabur jabur = TextosJabur(formulario, digitados);
            t.comando = macro.textoLista + QStringLiteral(" - ") + jabur.legivel;
            // nrMacro and the form's binary are joined with nothing between them; no note is set
            // for this type.
            t.binario = (macro.nrMacro + jabur.binario).trimmed();
            break;
        }
    }
    return t;
}

}  // namespace kdv::tech
