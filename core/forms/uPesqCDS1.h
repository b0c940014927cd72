#pragma once
// Search window base on a client data set: the criteria become a filter over the rows the
// descendant's provider reads, and the chosen row is handed back to the owning register.

#include <QChar>
#include <QString>
#include <QVariant>

#include "platform/controls/DBGrid.h"
#include "platform/data/DataSet.h"
#include "platform/forms/Form.h"

class QLabel;
class QPushButton;

class TfrmPesqCDS1 : public kdv::forms::Form {
    Q_OBJECT
public:
    explicit TfrmPesqCDS1(QWidget* owner = nullptr);

    // Filter expression built by MontaCriterios. Values typed by the operator go in only as
    // literals made by kdv::data::filterLiteral, so they can never change what the filter means.
    QString Filtro;
    bool Selecionou = false;
    QString CampoChave;   // key field name(s), "A;B", for the owner
    QVariant ValorChave;  // key value, or a QVariantList for several fields
    QChar Modo;           // 'C': consultation only

    QPushButton* pbPesq;
    QPushButton* pbLimpa;
    QPushButton* pbSel;
    QPushButton* pbImp;
    QPushButton* pbRet;
    QPushButton* pbCSV;
    QLabel* lNomeTela;
    QWidget* pnCriterios;  // the descendant's criteria fields
    kdv::controls::DBGrid* DBGrid1;
    // The client data set (provider mode, filtered, on "db" unless the descendant points it
    // elsewhere); the descendant sets its statement. Its signals stand for dsCon.
    kdv::data::DataSet* CDSCon;

    // Fills Filtro from the criteria fields.
    virtual void MontaCriterios() {}
    // Hands the current row back; descendants test Modo themselves.
    virtual void RetornaSelecao() {}
    // Called by the descendant.
    void Inicializa();

    void FormCreate() override;
    void FormActivate() override;

    void pbPesqClick();
    void pbLimpaClick();
    void pbSelClick();
    void pbRetClick();
};
