#pragma once
// What a sibling module of the suite does with a window that only it opens: the window made by
// its class name, its published fields set, its `Inicializa` called, the window shown. The tool
// korvid-janela runs it for an operator checking those windows by hand.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace kdv::app {

struct CampoJanela {
    QByteArray nome;
    QString valor;
};

// Reads "campo=valor" arguments. False, with the reason, for one without "=" or without a name.
bool leCampos(const QStringList& argumentos, QList<CampoJanela>* campos, QString* erro);

// Makes a window of the registered class without an owner (it stands alone), writes each field
// converted to the field's type, then calls the window's invokable `metodos` in order (as openers
// call `CarregaRegra` or `CarregaPosicoes`), or, when none is given, `Inicializa` where the class
// has it, and shows the window. nullptr, with the reason, for an unknown class, a field the
// window does not publish, a value the field cannot take, a method the window lacks or an
// `Inicializa` that found nothing to show; the window is then freed.
QWidget* abreJanela(const QString& classe, const QList<CampoJanela>& campos, QString* erro,
                    const QStringList& metodos = {});

}  // namespace kdv::app
