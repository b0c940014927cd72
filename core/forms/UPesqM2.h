#pragma once
// Search window base on a query: the operator fills criteria, searches, and picks a row that the
// owning register then reads and shows.

#include <QChar>
#include <QPointer>
#include <QString>
#include <QVariant>

#include "platform/controls/DBGrid.h"
#include "platform/data/DataSet.h"
#include "platform/forms/Form.h"

class QLabel;
class QMenu;
class QPushButton;

class TfrmPesqM2 : public kdv::forms::Form {
    Q_OBJECT
public:
    explicit TfrmPesqM2(QWidget* owner = nullptr);
    ~TfrmPesqM2() override;

    QString SQLSelect;        // select part of QueryCons, set by the descendant
    QString SQLWhereRetorno;  // where part handed to the owning register for its own query
    QString SQLWhere;         // where part of QueryCons
    QString SQLOrder;         // order part of QueryCons
    QString SQLOrderRetorno;  // order part handed to the owning register
    bool Selecionou = false;
    QString CampoChave;   // key field name(s), "A;B", for the owner's locate
    QVariant ValorChave;  // key value, or a QVariantList for several fields
    QChar Modo;           // 'C': consultation only, nothing can be handed back
    // Values of the ":name" placeholders in SQLWhere and SQLWhereRetorno. Criteria typed by the
    // operator travel only here, never inside the texts.
    kdv::db::Params ValoresCriterios;

    QPushButton* pbPesq;
    QPushButton* pbLimpa;
    QPushButton* pbSel;
    QPushButton* pbImp;
    QPushButton* pbRet;
    QLabel* lNomeTela;
    QWidget* pnCriterios;  // the descendant's criteria fields
    kdv::controls::DBGrid* DBGrid1;
    QLabel* lOper;
    QLabel* lMsg;
    kdv::data::DataSet* QueryCons;

    // Builds SQLWhere, SQLWhereRetorno and their values from the criteria fields.
    virtual void MontaCriterios() {}
    // Hands the current row back: unless Modo is 'C', sets CampoChave and ValorChave, sets
    // Selecionou and calls the owning register's RetornoPesquisa.
    virtual void RetornaSelecao() {}
    // Called by each descendant after creation.
    void Inicializa();
    // RetornaSelecao of a search over one key field: unless Modo is 'C', the current row's value
    // of the field goes back to the owning register, which reads it (RetornoPesquisa).
    void DevolveChave(const QString& campoChave);

    void FormCreate() override;
    void FormActivate() override;
    void FormClose() override;

    virtual void pbPesqClick();
    virtual void pbLimpaClick();
    virtual void pbSelClick();
    void pbRetClick();

    // " WHERE " + the text, unless it is empty or already has "WHERE" within its first 10
    // characters after the leading blanks (letter case ignored).
    static QString comWhere(const QString& texto);

private:
    void mostraHint(const QString& hint);
    bool temResultado() const;
    void liberaMenuJanela();

    QPointer<QMenu> menuJanela_;
};
