#pragma once
// The checks of a contract dialog's save, run all at once: every failing check adds its line
// (ended by a carriage return) to one message and paints its control light red; a passing
// control is painted white again. The dialog shows the message whole and writes nothing while a
// line remains.

#include <QColor>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

class QWidget;

namespace kdv::contracts {

inline const QColor kCorFalha(255, 117, 117);
inline const QColor kCorNormal(Qt::white);

class VerificacaoCampos {
public:
    // Records the check of a control: falhou adds the line and paints the control; otherwise
    // the control is painted white. A control may be nullptr (a check without a control).
    void verifica(bool falhou, QWidget* controle, const QString& linha);
    // A line that points at several controls (or none); a control an earlier line of the same
    // save failed stays red.
    void verifica(bool falhou, const QList<QWidget*>& controles, const QString& linha);

    // The colour a passing control of that kind is painted in instead of white.
    void corAoPassar(QWidget* controle, const QColor& cor) { corAoPassar_.insert(controle, cor); }

    bool falhou() const { return !mensagem_.isEmpty(); }
    const QString& mensagem() const { return mensagem_; }

    // The colour a control is painted in.
    static QColor corDe(const QWidget* controle);

private:
    QString mensagem_;
    QSet<QWidget*> falhos_;
    QHash<QWidget*, QColor> corAoPassar_;
};

// Paints a control's field (light red or white).
void pintaControle(QWidget* controle, const QColor& cor);

}  // namespace kdv::contracts
