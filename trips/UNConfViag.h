/*
 * Declares a form with a search page and a list page as tabs of one tab widget. The opener hands
 * over its context through public members that are also Qt properties, and Inicializa takes no
 * arguments, so that context has to be in those members before the call.
 */
#pragma once
// The non-conformities of one monitoring: search, list, entry of a new one, deletion (marked,
// with an optional "disregard" notice) and sending one again. Opened by the route viewer's
// "Não Conformidades" with the trip's context.

#include "core/forms/UFrmBase.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

namespace kdv::controls {
class DBGrid;
}

namespace kdv::data {
class DataSet;
}

// Each property is a MEMBER of the field with the same name, so setProperty by name and direct
// assignment write the same variable. None has a NOTIFY signal: a value changed later is not
// announced to anyone.
class TfrmNConfViag : public TfrmBase {
    Q_OBJECT
    Q_PROPERTY(int CdMonit MEMBER CdMonit)
    Q_PROPERTY(QString NrPlaca MEMBER NrPlaca)
    Q_PROPERTY(QString CdEndRastr MEMBER CdEndRastr)
    Q_PROPERTY(bool FlMonitAndamento MEMBER FlMonitAndamento)
    Q_PROPERTY(QString CdCli MEMBER CdCli)
    Q_PROPERTY(QString CdViag MEMBER CdViag)
    Q_PROPERTY(QString CdMot MEMBER CdMot)
    Q_PROPERTY(QString StrCdMotoristas MEMBER StrCdMotoristas)
public:
    explicit TfrmNConfViag(QWidget* owner = nullptr);

    // --- context, filled by the opener
    int CdMonit = 0;
    QString NrPlaca;
    QString CdEndRastr;
    bool FlMonitAndamento = false;
    QString CdCli;
    QString CdViag;
    QString CdMot;
    QString StrCdMotoristas;

    // Q_INVOKABLE lets it be called by name through the meta-object, without this header.
    Q_INVOKABLE void Inicializa();

    // Unlike CdMonit and FlMonitAndamento, the pointers from here on have no initialiser, so each
    // must be assigned before its first read.
    QTabWidget* pgNConf;
    QWidget* tbPesquisa;
    QWidget* tbLista;

    // --- search page
    QCheckBox* ckEnviadas;
    QCheckBox* ckNaoEnviadas;
    QComboBox* cbTipo;
    QComboBox* cbOperador;
    QComboBox* cbClasse;
    QLineEdit* dfDtNConfIni;
    QLineEdit* dfDtNConfFim;
    QLineEdit* dfDtInclIni;
    QLineEdit* dfDtInclFim;
    QLabel* lbl30Dias;
    QPushButton* pbPesquisar;
    QPushButton* pbLimpar;

    // --- list page
    kdv::data::DataSet* QueryNConf;
    kdv::controls::DBGrid* grdNConf;
    QPlainTextEdit* mmDescricao;
    QLineEdit* dfIncluidoPor;
    QLineEdit* dfDtIncl;
    QLineEdit* dfAE;
    QLineEdit* dfPlaca;
    QLineEdit* dfRastreador;
    QLabel* lblEmails;
    QLineEdit* dfEmails;
    QPushButton* btnCopiar;
    QPushButton* pbMais;
    QPushButton* pbMenos;
    QPushButton* btnReenvia;
    QPushButton* pbRetorna;

    void pbPesquisarClick();
    void pbLimparClick();
    void pbMaisClick();
    void pbMenosClick();
    void btnReenviaClick();
    void btnCopiarClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void montaPesquisa(QWidget* pagina);
    void montaLista(QWidget* pagina);
    void mostraLinha();
    bool temLinha() const;
    QVariant campo(const char* nome) const;
};
