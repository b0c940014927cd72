#pragma once
// The texts a macro is queued with: the command text (what the operator and the notes read),
// the binary text (what the unit receives) and the monitoring note some windows add. Each
// macro window builds them by its own rules from the chosen macro, or from its fill-in form.

#include <QString>
#include <QStringList>
#include <optional>

#include "tech/lib/MascaraMacro.h"

namespace kdv::tech {

// The chosen macro, as the window's picker and list hold it.
struct MacroEscolhida {
    QString textoLista;  // what the picker shows
    QString nrMacro;
    QString dsMascara;
    QString dsMsgPadrao;
    QString dsMacroCli;
};

struct TextosMacro {
    QString comando;
    std::optional<QString> binario;  // none: written as NULL
    std::optional<QString> nota;     // the window's own monitoring note, where it writes one
};

// The mask's lines as a list box holds them (split at CR LF, CR or LF; a break at the end makes
// no further line), joined with CR LF after every line, the last one included.
QStringList LinhasDaMascara(const QString& dsMascara);
QString LinhasMascara(const QString& dsMascara);

enum class TextoComandoMacro {
    TextoLista,            // the picker text
    Mascara,               // dsMascara as stored
    ListaELinhas,          // picker text, " - ", mask lines
    MsgPadrao,             // dsMsgPadrao
    LinhasMascara,         // mask lines
    NumeroELinhasAparado,  // nrMacro, " - ", mask lines, trimmed
};
enum class TextoBinarioMacro { NrMacro, LinhasMascara, Mascara };
enum class NotaMacro { Nenhuma, TextoLista, ListaELinhas /* picker text, "| ", mask lines */ };

struct RegrasTextoMacro {
    TextoComandoMacro comando = TextoComandoMacro::TextoLista;
    TextoBinarioMacro binario = TextoBinarioMacro::NrMacro;
    NotaMacro nota = NotaMacro::Nenhuma;
};

// The texts of a macro window without a form.
TextosMacro TextosDaLista(const RegrasTextoMacro& regras, const MacroEscolhida& macro);

// The fill-in forms: the mask syntax and how the texts are built from the form.
enum class TipoFormulario {
    Nenhum,
    Autotrac,     // command dsMacroCli; binary "_value..." (NULL without fields); note dsMacroCli
    AutotracWeb,  // command the readable text; binary dsMacroCli (NULL for an empty form); note
    Jabur,        // command picker text, " - ", readable text; binary nrMacro then "|value...|"
};
FormularioMacro LeMascara(TipoFormulario tipo, const QString& dsMascara);
TextosMacro TextosDoFormulario(TipoFormulario tipo, const FormularioMacro& formulario,
                               const QStringList& digitados, const MacroEscolhida& macro);

}  // namespace kdv::tech
