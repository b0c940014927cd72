/*
 * Offers the tracking types of a customer's contingency rules as a drop-down of check boxes and
 * stores the checked codes as one comma-joined text in the customer row. The window drives it
 * through hooks: monta builds the list, clienteCarregado fills and then ticks it, antesPost writes
 * the ticks back to the row. In between, the ticks live in the item model alone, so a tick by the
 * operator just puts the row into edit. Filling has to precede ticking, because ticking walks the
 * items already there.
 */
#include "customers/TiposRastreamento.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStandardItemModel>

#include "core/lib/USQL.h"
#include "customers/AbaCliente.h"
#include "customers/ColagemNumerica.h"
#include "customers/ColunasCliente.h"
#include "customers/UCadCli.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/FormHelpers.h"
#include "platform/data/DataSet.h"

namespace kdv::customers {

namespace {

constexpr int kPapelCodigo = Qt::UserRole + 1;

// A row being inserted counts even while the set is still empty, since its fields can already be
// read and written.
bool aberto(const data::DataSet& ds) {
    return ds.isActive() && (!ds.isEmpty() || ds.state() == data::DataSetState::Insert);
}

class AbaTiposRastreamento : public AbaCliente {
public:
    void monta(TfrmCadCliente& j) override {
        janela_ = &j;
        QWidget* distancia = j.controle(QStringLiteral("vlDistanciaPermiteMovimento"));
        auto* form = qobject_cast<QFormLayout*>(distancia->parentWidget()->layout());
        // The parent widget owns the list and the list owns the model, so the part keeps plain
        // pointers and deletes nothing.
        lista_ = new QComboBox(distancia->parentWidget());
        lista_->setObjectName(QStringLiteral("cmbTpRastreamentoSemAE"));
        lista_->setToolTip(QStringLiteral("Marque os tipos de rastreamento"));
        modelo_ = new QStandardItemModel(lista_);
        lista_->setModel(modelo_);
        form->addRow(QStringLiteral("Direcionar alertas sem viagem para a base"), lista_);
        // itemChanged also fires for changes made by code, which is why both loaders block the
        // model's signals while they work.
        QObject::connect(modelo_, &QStandardItemModel::itemChanged, lista_,
                         [this](QStandardItem*) { itemMarcado(); });

        // The distance follows its box.
        auto* marca =
            qobject_cast<QCheckBox*>(j.controle(QStringLiteral("flDistanciaPermiteMovimento")));
        // clicked answers the operator's click and not setChecked, so showing a loaded row does
        // not clear its distance.
        QObject::connect(marca, &QCheckBox::clicked, lista_,
                         [this](bool) { forms::guarded([this] { distanciaClick(); }); });

        ColagemNumerica::instala(distancia, false);
        for (QWidget* fone : {static_cast<QWidget*>(j.dfFone1), static_cast<QWidget*>(j.dfFone2),
                              static_cast<QWidget*>(j.dfFax)})
            ColagemNumerica::instala(fone, true);
    }

    void clienteCarregado(TfrmCadCliente& j, int cdCli) override {
        CarregaTiposRastreamento(j, cdCli);
        MarcaTiposRastreamentoSemAE(j);
    }

    void antesPost(TfrmCadCliente& j) override {
        const QString texto = TiposRastreamentoSelecionados(lista_);
        data::Field& f = j.QueryCli->fieldByName(QStringLiteral("cdTpRastreamentoSemAE"));
        // No tick is stored as null, not as an empty text.
        if (texto.isEmpty())
            f.clear();
        else
            f.setValue(texto);
    }

private:
    void CarregaTiposRastreamento(TfrmCadCliente&, int cdCli) {
        const QSignalBlocker b(modelo_);
        modelo_->clear();
        data::DataSet q(data::ConnectionFamily::Bde, QStringLiteral("db"));
        if (cdCli > 0)
            SelectSQL(q,
                      QStringLiteral("SELECT DISTINCT t.cdTpRastreamento, "
                                     "t.dsTpRastreamento FROM "
                                     "GerRiscoCli g (NOLOCK) JOIN TipoRastreamento t (NOLOCK) ON "
                                     "t.cdTpRastreamento = g.cdTipoRastreamento WHERE g.CdCli = "
                                     ":CDCLI AND t.flAtivo = 1 ORDER BY t.dsTpRastreamento"),
                      db::Params{{QStringLiteral("CDCLI"), cdCli}});
        // Without a customer the query was not even opened; that case, a failed read and a
        // customer without active types all end in the single item "Normal" with code 1.
        if (!q.isActive() || q.isEmpty()) {
            adiciona(QStringLiteral("Normal"), 1);
        } else {
            for (q.first(); !q.eof(); q.next())
                adiciona(q.fieldByName(QStringLiteral("dsTpRastreamento")).value().toString(),
                         q.fieldByName(QStringLiteral("cdTpRastreamento")).value().toInt());
        }
        atualizaTexto();
    }

    void MarcaTiposRastreamentoSemAE(TfrmCadCliente& j) {
        const QSignalBlocker b(modelo_);
        QList<int> codigos;
        if (aberto(*j.QueryCli))
            codigos = codigosTipos(j.QueryCli->fieldByName(QStringLiteral("cdTpRastreamentoSemAE"))
                                       .value()
                                       .toString());
        // Each item is set one way or the other. With items 1, 2 and 3 and the stored text "1,3",
        // items 1 and 3 are checked and 2 is unchecked.
        for (int i = 0; i < modelo_->rowCount(); ++i) {
            QStandardItem* item = modelo_->item(i);
            item->setCheckState(codigos.contains(item->data(kPapelCodigo).toInt()) ? Qt::Checked
                                                                                   : Qt::Unchecked);
        }
        atualizaTexto();
    }

    void adiciona(const QString& texto, int codigo) {
        auto* item = new QStandardItem(texto);
        item->setData(codigo, kPapelCodigo);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(Qt::Unchecked);
        modelo_->appendRow(item);
    }

    void atualizaTexto() {
        QStringList marcados;
        for (int i = 0; i < modelo_->rowCount(); ++i)
            if (modelo_->item(i)->checkState() == Qt::Checked)
                marcados << modelo_->item(i)->text();
        // With index -1 a combo box shows its placeholder, so the closed list reads as the checked
        // descriptions joined by ", ".
        lista_->setPlaceholderText(marcados.join(QStringLiteral(", ")));
        lista_->setCurrentIndex(-1);
    }

    // A change of the choice puts an open row of a customer into edit.
    void itemMarcado() {
        atualizaTexto();
        data::DataSet& cli = *janela_->QueryCli;
        // The text above is refreshed in any case, but a row without a positive code is not put
        // into edit here.
        if (!aberto(cli) || cli.fieldByName(QStringLiteral("cdcli")).value().toInt() <= 0)
            return;
        forms::guarded([&] {
            if (cli.state() == data::DataSetState::Browse)
                cli.edit();
        });
    }

    void distanciaClick() {
        auto* marca = qobject_cast<QCheckBox*>(
            janela_->controle(QStringLiteral("flDistanciaPermiteMovimento")));
        QWidget* distancia = janela_->controle(QStringLiteral("vlDistanciaPermiteMovimento"));
        data::DataSet& cli = *janela_->QueryCli;
        // Unticking empties the stored distance before the edit is disabled, so no value stays
        // behind an unticked box; ticking changes no data.
        if (!marca->isChecked() && aberto(cli)) {
            if (cli.state() == data::DataSetState::Browse)
                cli.edit();
            cli.fieldByName(QStringLiteral("vlDistanciaPermiteMovimento")).clear();
        }
        distancia->setEnabled(marca->isChecked());
        controls::FocaControle(distancia);
    }

    TfrmCadCliente* janela_ = nullptr;
    QComboBox* lista_ = nullptr;
    QStandardItemModel* modelo_ = nullptr;
};

}  // namespace

// "1, 3,,x" gives 1 and 3: the empty part is skipped, the blank trimmed and "x" dropped because it
// does not convert. Order and repeats are kept.
QList<int> codigosTipos(const QString& texto) {
    QList<int> codigos;
    for (const QString& parte : texto.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int c = parte.trimmed().toInt(&ok);
        if (ok)
            codigos << c;
    }
    return codigos;
}

// Reads the model, not the stored column, so ticks not yet posted are included. Checked items with
// codes 5 and 2, in that order, give "5,2"; no tick gives an empty text.
QString TiposRastreamentoSelecionados(const QComboBox* lista) {
    auto* modelo = qobject_cast<QStandardItemModel*>(lista->model());
    QStringList codigos;
    for (int i = 0; i < modelo->rowCount(); ++i)
        if (modelo->item(i)->checkState() == Qt::Checked)
            codigos << modelo->item(i)->data(kPapelCodigo).toString();
    return codigos.join(QLatin1Char(','));
}

// Found by the object name that monta sets, so both must change together; the result is null where
// no such list was built.
QComboBox* listaTiposRastreamento(const TfrmCadCliente& janela) {
    return janela.findChild<QComboBox*>(QStringLiteral("cmbTpRastreamentoSemAE"));
}

void registraTiposRastreamento() {
    // The factory makes a new part for each window, which it needs because it holds pointers to
    // that window's controls.
    registraAba({70, [] { return std::make_unique<AbaTiposRastreamento>(); }});
}

}  // namespace kdv::customers
