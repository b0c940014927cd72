/*
 * Binds four move buttons to one data set and keeps their enabled state in step with it. A click
 * calls the matching move on the data set, whose signals lead back to atualiza, where the buttons
 * are recomputed from the record position. With no data set, or a closed or empty one, all four
 * stay disabled.
 */
#include "platform/controls/DBNavigator.h"

#include <QHBoxLayout>
#include <QToolButton>

#include "platform/data/DataSet.h"

namespace kdv::controls {

DBNavigator::DBNavigator(QWidget* parent) : QWidget(parent) {
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    auto botao = [&](const char* nome, const QString& texto, const QString& dica,
                     void (data::DataSet::*mover)()) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(nome));
        b->setText(texto);
        b->setToolTip(dica);
        // dataSet_ is read at click time, so setDataSet can swap it without rewiring the buttons.
        connect(b, &QToolButton::clicked, this, [this, mover] {
            if (dataSet_ && dataSet_->isActive())
                (dataSet_->*mover)();
        });
        l->addWidget(b);
        return b;
    };
    btnFirst =
        botao("btnFirst", QStringLiteral("|<"), QStringLiteral("Primeiro"), &data::DataSet::first);
    btnPrior =
        botao("btnPrior", QStringLiteral("<"), QStringLiteral("Anterior"), &data::DataSet::prior);
    btnNext =
        botao("btnNext", QStringLiteral(">"), QStringLiteral("Próximo"), &data::DataSet::next);
    btnLast =
        botao("btnLast", QStringLiteral(">|"), QStringLiteral("Último"), &data::DataSet::last);
    l->addStretch();
    // Must come last: atualiza dereferences all four buttons.
    atualiza();
}

void DBNavigator::setDataSet(data::DataSet* dataSet) {
    // Without this, the old data set would go on triggering atualiza, and setting the same one
    // twice would connect it twice.
    if (dataSet_)
        disconnect(dataSet_, nullptr, this, nullptr);
    dataSet_ = dataSet;
    if (dataSet_)
        for (auto sinal :
             {&data::DataSet::afterOpen, &data::DataSet::afterClose, &data::DataSet::afterScroll,
              &data::DataSet::afterPost, &data::DataSet::afterDelete, &data::DataSet::stateChanged})
            connect(dataSet_, sinal, this, &DBNavigator::atualiza);
    atualiza();
}

void DBNavigator::atualiza() {
    const bool ativo = dataSet_ && dataSet_->isActive() && !dataSet_->isEmpty();
    const int n = ativo ? dataSet_->rowCount() : 0;
    const int atual = ativo ? dataSet_->recNo() : 0;
    // recNo counts from 1: with 3 records, position 1 enables only next and last, position 3 only
    // first and prior; a single record enables none.
    btnFirst->setEnabled(ativo && atual > 1);
    btnPrior->setEnabled(ativo && atual > 1);
    btnNext->setEnabled(ativo && atual < n);
    btnLast->setEnabled(ativo && atual < n);
}

}  // namespace kdv::controls
