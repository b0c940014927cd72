#pragma once
// The reason an operator gives when sending a monitoring to the supervisor, with the kind of
// notice, and the monitoring's notice history; confirmed, the opener writes the notice. Leads to
// the supervisor's reading and release of the notices.

#include "core/forms/UFrmBase.h"

class QLabel;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;

namespace kdv::controls {
class DBGrid;
class DBLookupComboBox;
}  // namespace kdv::controls
namespace kdv::data {
class DataSet;
}

class TfrmMonitAnotSuper : public TfrmBase {
    Q_OBJECT
    Q_PROPERTY(int CdMonit MEMBER CdMonit)
    Q_PROPERTY(int FlSinistro MEMBER FlSinistro)
    Q_PROPERTY(int FlMotivoSuper READ FlMotivoSuper)
    Q_PROPERTY(QString DsMotivo READ DsMotivo)
    Q_PROPERTY(int FlSupervisor READ FlSupervisor)
public:
    explicit TfrmMonitAnotSuper(QWidget* owner = nullptr);

    int CdMonit = 0;
    int FlSinistro = 0;  // 1: the notice is a claim

    // What the opener sends: the chosen reason's code (0 when none), the typed description, and
    // the kind chosen under " Envio para " (1 supervisor, 2 GRS, 3 claim).
    int FlMotivoSuper() const;
    QString DsMotivo() const;
    int FlSupervisor() const;

    Q_INVOKABLE void Inicializa() {}

    QTabWidget* pgSuper;
    QWidget* tbMensagem;
    QWidget* tbHistorico;
    kdv::data::DataSet* qryMotivo;
    kdv::controls::DBLookupComboBox* cmbMotivo;
    QPlainTextEdit* mmMotivo;
    QRadioButton* rbSupervisor;
    QRadioButton* rbGRS;
    QRadioButton* rbSinistro;
    kdv::data::DataSet* QueryHist;
    kdv::controls::DBGrid* grdHist;
    QPushButton* btnLeituraBaixa;
    QPushButton* bbtConfirma;
    QPushButton* bbtRetornar;

    void btnLeituraBaixaClick();
    void bbtConfirmaClick();

    // Every notice of the monitoring, newest first; a failure leaves the history empty.
    void CarregaHistorico();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
