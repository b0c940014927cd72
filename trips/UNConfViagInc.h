#pragma once
// Entry of one non-conformity of a monitoring: its class, type, date, description, the operator
// who caused it (GP events) and the driver who received it; written with its link to the
// monitoring and handed to the mail queue. Opened by the non-conformity list and by the alert
// window, which then reads what was entered.

#include <QDateTime>

#include "core/forms/UFrmBase.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class TfrmNConfViagInc : public TfrmBase {
    Q_OBJECT
    Q_PROPERTY(int CdMonit MEMBER CdMonit)
    Q_PROPERTY(QString CdCli MEMBER CdCli)
    Q_PROPERTY(QString CdViag MEMBER CdViag)
    Q_PROPERTY(QString CdMot MEMBER CdMot)
    Q_PROPERTY(QString StrCdMotoristas MEMBER StrCdMotoristas)
    Q_PROPERTY(QString NrPlaca MEMBER NrPlaca)
    Q_PROPERTY(QString CdEndRastr MEMBER CdEndRastr)
    Q_PROPERTY(int CdTpNConfAlerta MEMBER CdTpNConfAlerta)
    Q_PROPERTY(bool FlExigeNConf MEMBER FlExigeNConf)
    Q_PROPERTY(bool FlInseriu MEMBER FlInseriu)
    Q_PROPERTY(int CdNConf MEMBER CdNConf)
    Q_PROPERTY(int CdTpNConf MEMBER CdTpNConf)
    Q_PROPERTY(QString DsNConf MEMBER DsNConf)
public:
    explicit TfrmNConfViagInc(QWidget* owner = nullptr);

    // --- context, filled by the opener
    int CdMonit = 0;
    QString CdCli;
    QString CdViag;
    QString CdMot;
    QString StrCdMotoristas;  // "12,15"
    QString NrPlaca;
    QString CdEndRastr;
    int CdTpNConfAlerta = 0;
    // The alert's customer requires a non-conformity for its type: only the types that clear it
    // are offered.
    bool FlExigeNConf = false;

    // --- results
    bool FlInseriu = false;
    int CdNConf = 0;
    int CdTpNConf = 0;
    QString DsNConf;

    Q_INVOKABLE void Inicializa();

    QLabel* lTitulo;
    QComboBox* cbClasse;
    QComboBox* cbTipo;
    QLineEdit* dfData;
    QPlainTextEdit* mmDescricao;
    QComboBox* cbOperador;
    QPushButton* btnCarregaOperadores;
    QComboBox* cbMotorista;
    QPushButton* pbConfirma;
    QPushButton* pbCancela;

    void cbClasseChange();
    void cbTipoChange();
    void btnCarregaOperadoresClick();
    void pbConfirmaClick();
    void pbCancelaClick();
    // The date read from its field; invalid when it does not convert.
    QDateTime DataInformada() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void preencheDataVazia();
    bool comViagem() const;
    bool classeGP() const;
    // The non-conformity, its link and the no-driver note, in one transaction; false after the
    // error was shown, with nothing written.
    bool grava(const QDateTime& data, const QString& notaSemMotorista);

    bool mostrada_ = false;
};
