// The vehicle register's lists: accessories (with the duplicate check and the vehicle-type
// change), sensors and actuators (open only with a principal tracker) and customer links (with
// the daily kilometre goal on the page "Veículo").

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopedValueRollback>

#include "core/forms/SubCadastro.h"
#include "core/lib/USQL.h"
#include "platform/base/MessageService.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/InputFilters.h"
#include "platform/data/DataSet.h"
#include "platform/data/Values.h"
#include "registers/MontagemTela.h"
#include "registers/SubListas.h"
#include "registers/UCadVeic.h"

using kdv::data::DataSet;
using kdv::data::DataSetState;
using kdv::forms::SubCadastro;
namespace listas = kdv::registers::listas;

namespace {

QVariant valor(const DataSet& ds, const char* campo) {
    const kdv::data::Field* f = ds.findField(QLatin1String(campo));
    return f && ds.isActive() && ds.rowCount() > 0 ? f->value() : QVariant();
}

bool editando(const DataSet& ds) {
    return ds.state() == DataSetState::Edit || ds.state() == DataSetState::Insert;
}

bool campo(const kdv::data::Field* f, const char* nome) {
    return f && f->fieldName().compare(QLatin1String(nome), Qt::CaseInsensitive) == 0;
}

// The type shown, -1 for none.
int tipoDe(const QVariant& v) {
    return v.isNull() ? -1 : v.toInt();
}

// Runs an action when the mouse is pressed on a control, before the control takes the press.
class AoPressionar : public QObject {
public:
    AoPressionar(QWidget* w, std::function<void()> acao) : QObject(w), acao_(std::move(acao)) {
        w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress)
            acao_();
        return false;
    }

private:
    std::function<void()> acao_;
};

}  // namespace

void TfrmCadVeic::montaListas() {
    const auto operador = [this] { return CodOperador; };
    scAcessorios = new SubCadastro(kdv::registers::DescricaoAcessorios(), tbAcessorios, operador);

    auto* rastreador = qobject_cast<QGridLayout*>(tbRastreador->layout());
    auto* grupos = new QHBoxLayout;
    gbSensores =
        kdv::registers::tela::grupo(tbRastreador, QStringLiteral("Sensor(es) "), "gbSensores");
    gbAtuadores =
        kdv::registers::tela::grupo(tbRastreador, QStringLiteral("Atuador(es) "), "gbAtuadores");
    grupos->addWidget(gbSensores);
    grupos->addWidget(gbAtuadores);
    rastreador->addLayout(grupos, 6, 0, 1, 3);
    scSensores = new SubCadastro(kdv::registers::DescricaoSensores(false), gbSensores, operador);
    scAtuadores = new SubCadastro(kdv::registers::DescricaoSensores(true), gbAtuadores, operador);

    scVinculos = new SubCadastro(kdv::registers::DescricaoVinculosVeiculo(), tbVinculo, operador);
    kdv::registers::AplicaRegrasVinculo(*scVinculos, kdv::registers::TextosVinculosVeiculo());
    // The daily kilometre goal of the link shown, on the page "Veículo".
    dfMetaKM = kdv::registers::tela::controle<kdv::controls::DBEdit>(
        tbVeiculo, "dfMetaKM", scVinculos->dados(), QStringLiteral("vlMetaDiariaKM"), 9);
    kdv::controls::KeyFilter::install(dfMetaKM, kdv::controls::isDigitKey);
    kdv::registers::tela::poe(qobject_cast<QGridLayout*>(tbVeiculo->layout()), 3, 3,
                              QStringLiteral("Meta KM diária"), dfMetaKM);

    // Written after the vehicle in this order.
    for (SubCadastro* l : {scAcessorios, scAtuadores, scSensores, scVinculos})
        kdv::registers::AdicionaSubCadastro(*Pendencias, *l);

    connect(scAcessorios->dados(), &DataSet::afterPost, this, [this] { acessorioRepetido(); });
    new AoPressionar(cbTipoVeic,
                     [this] { TipoVeicAnterior = tipoDe(valor(*QueryPri, "cdTpVeic")); });
    connect(QueryPri, &DataSet::dataChanged, this, [this](kdv::data::Field* f) {
        if (campo(f, "cdTpVeic"))
            tipoVeiculoAlterado();
        else if (campo(f, "cdTipoCar"))
            reabreTiposAcessorio();
        else if (campo(f, "cdEnderRastr"))
            ajustaSensores();
    });
    for (auto sinal : {&DataSet::afterOpen, &DataSet::afterScroll})
        connect(QueryPri, sinal, this, [this] {
            TipoVeicAnterior = tipoDe(valor(*QueryPri, "cdTpVeic"));
            reabreTiposAcessorio();
            ajustaSensores();
        });
    connect(QueryPri, &DataSet::afterInsert, this, [this] { ajustaSensores(); });
}

void TfrmCadVeic::abreEscolhasDasListas() {
    for (SubCadastro* l : {scAcessorios, scSensores, scAtuadores, scVinculos})
        l->abreEscolhas();
    reabreTiposAcessorio();
}

// The accessory types follow the vehicle type and the body type.
void TfrmCadVeic::reabreTiposAcessorio() {
    const kdv::db::Params valores{
        {QStringLiteral("tipo"), tipoDe(valor(*QueryPri, "cdTpVeic"))},
        {QStringLiteral("carroceria"), tipoDe(valor(*QueryPri, "cdTipoCar"))}};
    if (!kdv::registers::tela::abertaCom(*scAcessorios->escolha(listas::kTipoAcessorio), valores))
        scAcessorios->abreEscolha(listas::kTipoAcessorio, valores);
}

// The groups of sensors and actuators are open while a principal tracker is set.
void TfrmCadVeic::ajustaSensores() {
    const bool rastreador = !valor(*QueryPri, "cdEnderRastr").toString().trimmed().isEmpty();
    gbSensores->setEnabled(rastreador);
    gbAtuadores->setEnabled(rastreador);
}

// An accessory posted with a type another row holds is removed, unless a save is posting.
void TfrmCadVeic::acessorioRepetido() {
    DataSet& ds = *scAcessorios->dados();
    if (Salvando || ds.rowCount() < 2)
        return;
    const int coluna = ds.fieldByName(QStringLiteral("cdTpAcess")).index();
    const int postada = ds.recNo() - 1;
    const QVariant tipo = ds.valueAt(postada, coluna);
    for (int r = 0; r < ds.rowCount(); ++r)
        if (r != postada && kdv::data::compareValues(ds.valueAt(r, coluna), tipo) == 0) {
            kdv::ui::showMessage(kdv::ui::MsgIcon::Warning, kdv::forms::kAviso,
                                 QStringLiteral("Acessório já cadastrado para o veículo!"));
            ds.deleteRecord();
            return;
        }
}

// A new vehicle type: the accessories of the vehicle go at once (after the operator's Yes) or the
// type goes back; the accessory lists then follow the type.
void TfrmCadVeic::tipoVeiculoAlterado() {
    if (trocandoTipo_ || !editando(*QueryPri))
        return;
    int tipo = tipoDe(valor(*QueryPri, "cdTpVeic"));
    if (tipo == TipoVeicAnterior)
        return;
    DataSet& acessorios = *scAcessorios->dados();
    if (acessorios.isActive() && acessorios.rowCount() > 0) {
        const QString pergunta = QStringLiteral(
            "A alteração do TIPO DE VEÍCULO implicará na exclusão dos acessórios cadastrados "
            "para o mesmo. \n\nConfirma a alteração?");
        if (ConfirmaSimNao(pergunta, QStringLiteral("Atenção")) == kdv::ui::MsgButton::Yes) {
            const int coluna = acessorios.fieldByName(QStringLiteral("cdTpAcess")).index();
            DataSet exclui(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
            for (int r = 0; r < acessorios.rowCount(); ++r)
                kdv::ExecuteSQL(exclui,
                                QStringLiteral("DELETE FROM AcessVeic WHERE cdVeic = :veiculo "
                                               "AND cdTpAcess = :tipo"),
                                {{QStringLiteral("veiculo"), codigoVeiculo()},
                                 {QStringLiteral("tipo"), acessorios.valueAt(r, coluna)}});
        } else {
            const QVariant anterior =
                TipoVeicAnterior == -1 ? QVariant() : QVariant(TipoVeicAnterior);
            trocandoTipo_ = true;
            QueryPri->fieldByName(QStringLiteral("cdTpVeic")).setValue(anterior);
            trocandoTipo_ = false;
            tipo = TipoVeicAnterior;
            // The list that wrote the new type shows the old one once its own write is over.
            QMetaObject::invokeMethod(
                cbTipoVeic,
                [this, anterior] {
                    const QScopedValueRollback voltando(trocandoTipo_, true);
                    cbTipoVeic->setKeyValue(anterior);
                },
                Qt::QueuedConnection);
        }
    }
    TipoVeicAnterior = tipo;
    acessorios.cancelUpdates();
    acessorios.close();
    scAcessorios->escolha(listas::kTipoAcessorio)->close();
    if (tipo != -1) {
        reabreTiposAcessorio();
        scAcessorios->abre(codigoVeiculo() > 0 ? codigoVeiculo() : -1);
    }
    Pendencias->atualiza();
}
