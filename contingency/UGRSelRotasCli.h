#pragma once
// The route chooser of a rule: the customer's named routes, split between those offered and
// those the rule follows; the caller reads the chosen ones after a confirmation.

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

class QLabel;
class QPushButton;

namespace kdv::controls {
class StringGrid;
class TwoListPicker;
}  // namespace kdv::controls

class TfrmGRSelRotasCli : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGRSelRotasCli(QWidget* owner = nullptr);

    int CdCliente = 0;
    QString RotasAtuais;  // the codes of the rule's routes now, comma-delimited
    bool Confirmou = false;
    // After a confirmation: name and code of every chosen route.
    QList<QPair<QString, int>> RotasEscolhidas;

    // Fills both lists; a read that fails raises "Erro ao iniciar a tela " with the dialog's
    // name and the error.
    void Inicializa();
    void btnConfirmaClick();
    void btnCancelaClick();

    kdv::controls::TwoListPicker* picker;
    kdv::controls::StringGrid* sgRotasCliente;
    kdv::controls::StringGrid* sgRotasRegra;
    QPushButton* btnConfirma;
    QPushButton* btnCancela;
    QLabel* lblStatus;
};
