#pragma once
// Support-point search for one customer: the points the customer does not use yet, by the
// criteria of the support-point search plus a distance outside which the points lie, handed to
// the customer's support-point window that links them.

#include "maps/places/UConPApoio.h"

class TfrmConPApoioCliente : public TfrmConPApoio {
    Q_OBJECT
public:
    explicit TfrmConPApoioCliente(QWidget* owner = nullptr);

    int CdCli = 0;
    int CodOperador = 0;

    QLineEdit* dfForaRaio;  // kilometres
    QPushButton* btnVinculaTodos;

    void FormCreate() override;
    void MontaCriterios() override;
    // The chosen points go to the owner one by one (several selected: after a question).
    void RetornaSelecao() override;
    void VinculaTodos();
};
