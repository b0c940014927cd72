/*
 * Takes a window from command-line text to the screen in stages, stopping at the first failure.
 * Arguments are split into name and value pairs, the pairs are written through Qt's meta-object
 * system, and only then do methods run and the window appear. A unique_ptr holds the window until
 * the last line, so each early return destroys it; on success the caller becomes the owner.
 */
#include "app/AbreJanela.h"

#include <QMetaProperty>
#include <QVariant>
#include <QWidget>
#include <memory>

#include "platform/forms/PublishedFields.h"
#include "platform/forms/WindowRegistry.h"

namespace kdv::app {

namespace {

// The typed text as the field's type; false when it does not convert whole.
bool converte(const QMetaProperty& campo, const QString& texto, QVariant* valor) {
    const QMetaType tipo = campo.metaType();
    // Text fields keep the typed spaces; the other types are trimmed before they are read.
    if (tipo.id() == QMetaType::QVariant || tipo.id() == QMetaType::QString) {
        *valor = texto;
        return true;
    }
    // QVariant's own conversion takes every text but an empty one, "0" and "false" as true, so a
    // typing error would set the field. Only these four spellings pass here, in either case.
    if (tipo.id() == QMetaType::Bool) {
        const QString t = texto.trimmed().toLower();
        if (t != QLatin1String("0") && t != QLatin1String("1") && t != QLatin1String("true") &&
            t != QLatin1String("false"))
            return false;
        *valor = t == QLatin1String("1") || t == QLatin1String("true");
        return true;
    }
    QVariant v(texto.trimmed());
    // canConvert compares types only; convert reads the text. "12x" for an int passes the first
    // test and fails the second.
    if (!v.canConvert(tipo) || !v.convert(tipo))
        return false;
    *valor = v;
    return true;
}

// Properties up to this index are Qt's own (of QWidget, QDialog, ...), not the window's fields.
int qtPropriedades(const QMetaObject* meta) {
    // propertyCount includes inherited properties, so the count at the first class whose name
    // starts with Q is the index of the first property declared below it: with 60 there, index 59
    // is Qt's and 60 the window's.
    while (meta && !QByteArray(meta->className()).startsWith('Q'))
        meta = meta->superClass();
    return meta ? meta->propertyCount() : 0;
}

}  // namespace

bool leCampos(const QStringList& argumentos, QList<CampoJanela>* campos, QString* erro) {
    for (const QString& arg : argumentos) {
        // Only the first "=" divides: "A=b=c" gives the name "A" and the value "b=c". The value
        // may be empty.
        const qsizetype igual = arg.indexOf(QLatin1Char('='));
        const QString nome = arg.left(igual).trimmed();
        if (igual < 0 || nome.isEmpty()) {
            *erro = QStringLiteral("Argumento \"%1\" não está na forma campo=valor.").arg(arg);
            return false;
        }
        campos->append({nome.toLatin1(), arg.mid(igual + 1)});
    }
    return true;
}

QWidget* abreJanela(const QString& classe, const QList<CampoJanela>& campos, QString* erro,
                    const QStringList& metodos) {
    if (!forms::WindowRegistry::isRegistered(classe)) {
        *erro = QStringLiteral("A classe de janela \"%1\" não está registrada.").arg(classe);
        return nullptr;
    }
    std::unique_ptr<QWidget> janela(forms::WindowRegistry::create(classe, nullptr));
    if (!janela) {
        *erro = QStringLiteral("A janela \"%1\" não pôde ser criada.").arg(classe);
        return nullptr;
    }
    const QMetaObject* meta = janela->metaObject();
    for (const CampoJanela& c : campos) {
        const int indice = meta->indexOfProperty(c.nome.constData());
        const QMetaProperty campo = indice < 0 ? QMetaProperty() : meta->property(indice);
        // An unknown name has index -1, below any count, so it is refused with the same message as
        // one of Qt's own properties.
        if (indice < qtPropriedades(meta) || !campo.isWritable()) {
            *erro = QStringLiteral("A janela \"%1\" não publica o campo \"%2\".")
                        .arg(classe, QString::fromLatin1(c.nome));
            return nullptr;
        }
        QVariant valor;
        if (!converte(campo, c.valor, &valor) || !campo.write(janela.get(), valor)) {
            *erro =
                QStringLiteral("O campo \"%1\" da janela \"%2\" não aceita o valor \"%3\" (%4).")
                    .arg(QString::fromLatin1(c.nome), classe, c.valor,
                         QString::fromLatin1(campo.metaType().name()));
            return nullptr;
        }
    }
    for (const QString& metodo : metodos) {
        // The names are all checked before the first call, so a wrong one stops the run before any
        // method has had an effect. The "()" restricts the match to methods without parameters.
        if (meta->indexOfMethod((metodo + QStringLiteral("()")).toLatin1().constData()) < 0) {
            *erro = QStringLiteral("A janela \"%1\" não tem o método \"%2\".").arg(classe, metodo);
            return nullptr;
        }
    }
    for (const QString& metodo : metodos)
        forms::callWindowMethod(janela.get(), metodo.toLatin1().constData());
    if (metodos.isEmpty() && meta->indexOfMethod("Inicializa()") >= 0 &&
        !forms::callInicializa(janela.get())) {
        *erro =
            QStringLiteral("A janela \"%1\" não tem o que mostrar com esses campos.").arg(classe);
        return nullptr;
    }
    janela->show();
    janela->raise();
    janela->activateWindow();
    return janela.release();
}

}  // namespace kdv::app
