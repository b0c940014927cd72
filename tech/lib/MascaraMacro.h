#pragma once
// A macro's mask (MacroCli.dsMascara) read as a small fill-in form: its text pieces become
// labels and its placeholders input fields. Two syntaxes are in use, Autotrac's and Jabur's.
// The form is laid out in lines and fixed-pitch characters, so a window draws it in any font;
// the texts a macro is queued with are built from the form and what the operator typed.

#include <QList>
#include <QString>
#include <QStringList>

namespace kdv::tech {

struct ElementoFormulario {
    bool campo = false;  // an input field; otherwise a label
    int linha = 0;
    // Distance from the left: characters of the form's font plus gaps of 2 pixels.
    int coluna = 0;
    int folgas = 0;
    QString texto;  // a label's caption
    // A field's template: '9' an optional digit, 'c' an optional character, anything else a
    // separator shown in place.
    QString modelo;
    bool separadoresNoTexto = false;  // Jabur's dates and times read with their separators
    QString previa;  // Jabur: the preview text between the previous field's mark and this one's
};

struct FormularioMacro {
    QList<ElementoFormulario> elementos;  // in creation order
    QString previa;                       // Jabur: the labels before each field, "* " per field
    int campos() const;
};

// Autotrac and AutotracWeb: "\" ends a line; "_" then a type of 3 characters and a length of 2
// decimal digits is a field ("011" time 99:99, "009" date 99/99, other types free text of that
// length) that continues the line; every other character is text.
FormularioMacro LeMascaraAutotrac(const QString& mascara);

// Jabur: a group "\length\type\" is a field ('0' digits, '1' free text, '2' date 99/99/99,
// '3' time 99:99; another type free text) that ends its line, placed after the text before it;
// a length of 0 makes no field. Text after the last group is a label of its own line.
FormularioMacro LeMascaraJabur(const QString& mascara);

// A placeholder whose length is not a decimal number becomes a label of its own text, with no
// field; so does a Jabur group the mask ends inside.

// What the operator typed into a field: one character per input position of its template,
// a blank where nothing was typed.
//
// The field's value: the typed characters without the template's separators, the blanks at the
// end dropped and those inside kept.
QString ValorCampo(const QString& digitado);
// The field as it reads with its separators (trailing blanks dropped), for the fields that keep
// them; the value for the others.
QString TextoCampo(const ElementoFormulario& campo, const QString& digitado);
// Number of input positions of a template.
int PosicoesEntrada(const QString& modelo);

// The texts of a form, given what was typed into each field in creation order:
// Autotrac's binary text: "_" and the value of each field, joined.
QString BinarioAutotrac(const FormularioMacro& formulario, const QStringList& digitados);
// AutotracWeb's readable text: a blank before each label's caption and each field's value.
QString LegivelAutotracWeb(const FormularioMacro& formulario, const QStringList& digitados);
// Jabur's readable text (each field after its preview text, then the labels that follow the
// last field) and binary text ("|" and the value of each field, with a closing "|").
struct TextosFormularioJabur {
    QString legivel;
    QString binario;
};
TextosFormularioJabur TextosJabur(const FormularioMacro& formulario, const QStringList& digitados);

}  // namespace kdv::tech
