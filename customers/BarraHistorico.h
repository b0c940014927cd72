#pragma once
// The filter bar of the link-history windows: "Listar as últimas" N changes (digits only, at
// least 50) or "Listar alterações de" a start date to an end date taken at 23:59:59.

#include <QDate>
#include <QWidget>

#include "platform/db/Connection.h"

class QLineEdit;
class QRadioButton;

namespace kdv::customers {

class BarraHistorico : public QWidget {
    Q_OBJECT
public:
    explicit BarraHistorico(QWidget* parent = nullptr);

    QRadioButton* rbUltimas;
    QLineEdit* dfQtde;
    QRadioButton* rbPeriodo;
    QLineEdit* dfDataIni;
    QLineEdit* dfDataFim;

    // The count edit's rule: empty or below 50 becomes "50" (below 50 after its message).
    void ValidaQtde();
    // A start date typed that is no date: its message, cleared; False.
    bool ValidaDataIni();
    // The period mode needs both dates, the start not after the end (message otherwise).
    bool Valida();
    // The typed date (null: none or not a date).
    static QDate data(const QLineEdit* edit);
    // The count of the "last N" mode; 0 in the period mode.
    int quantidade() const;
    // The period's condition on the column with :DTINI and :DTFIM bound (empty: last-N mode).
    QString condicao(const QString& coluna, db::Params& valores) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void modo();
};

}  // namespace kdv::customers
