/*
 * Shows target names in a small modal dialog of fixed size that has nothing to choose, just a
 * button to close it. mostra puts the caller's dataset in the grid and has to be called before
 * Executa, or the dialog opens without its list. The dataset is neither opened nor freed here, so
 * it remains the caller's and must outlive its use by the grid.
 */
#include "maps/targets/UConVisualizaAlvos.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

#include "maps/places/Lugares.h"
#include "platform/base/MessageService.h"
#include "platform/controls/DBGrid.h"

TFrmConVisualizaAlvos::TFrmConVisualizaAlvos(QWidget* owner) : kdv::forms::Form(owner) {
    setObjectName(QStringLiteral("FrmConVisualizaAlvos"));
    setWindowTitle(QStringLiteral("Alvos existentes com as coordenadas informadas"));
    auto* layout = new QVBoxLayout(this);
    grdAlvos = new kdv::controls::DBGrid(this);
    grdAlvos->setObjectName(QStringLiteral("grdAlvos"));
    grdAlvos->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grdAlvos, 1);
    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    rodape->addWidget(btnFechar);
    layout->addLayout(rodape);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
    setFixedSize(420, 300);
    setPosition(Position::ScreenCenter);
}

void TFrmConVisualizaAlvos::mostra(kdv::data::DataSet* alvos) {
    grdAlvos->setDataSet(alvos);
    // Only the name gets a column.
    kdv::maps::colunasDaPesquisa(grdAlvos,
                                 {{QStringLiteral("DSNOMEALVO"), QStringLiteral("Nome Alvo")}});
}

int TFrmConVisualizaAlvos::Executa() {
    return kdv::ui::ModalRunner::current().run(*this);
}
