/*
 * Searches for support points that a customer does not use yet and hands the chosen ones to the
 * customer's support-point window. The constructor rearranges the criteria panel built by the base
 * search and adds a second distance to it. For a search, MontaCriterios lets the base fill
 * SQLWhere and ValoresCriterios and then adds its own conditions to both. RetornaSelecao and
 * VinculaTodos read CDAPOIO from the rows of QueryCons and pass the keys to the owner form. CdCli
 * has to be set before a search, because the exclusion of linked points is bound to it.
 */
#include "maps/customer/UConPApoioCliente.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "core/lib/UCriterioRaio.h"
#include "maps/customer/UPApoioCliente.h"
#include "maps/places/CoordenadaEdit.h"
#include "platform/base/MessageService.h"
#include "platform/controls/FormHelpers.h"
#include "platform/forms/Forms.h"

using kdv::ui::MsgButton;

TfrmConPApoioCliente::TfrmConPApoioCliente(QWidget* owner) : TfrmConPApoio(owner) {
    setObjectName(QStringLiteral("frmConPApoioCliente"));
    lNomeTela->setText(QStringLiteral("Consulta Ponto de Apoio"));
    gbAutotrac->hide();
    btnExportarPontos->hide();
    // From here on the field is found by name as dfNoRaio; the inherited pointer dfRaio still
    // refers to the same widget.
    dfRaio->setObjectName(QStringLiteral("dfNoRaio"));
    if (auto* rotulo = pnCriterios->findChild<QLabel*>(QStringLiteral("lbRaio")))
        rotulo->setText(QStringLiteral("No Raio:"));
    auto* linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Fora do Raio:"), pnCriterios));
    dfForaRaio = new QLineEdit(pnCriterios);
    dfForaRaio->setObjectName(QStringLiteral("dfForaRaio"));
    dfForaRaio->setMaximumWidth(80);
    linha->addWidget(dfForaRaio);
    linha->addWidget(new QLabel(QStringLiteral("Km"), pnCriterios));
    // "Localização do Ponto": the coordinates, the two distances around them or the city, the
    // city and the state.
    auto* grade = static_cast<QGridLayout*>(pnCriterios->layout());
    // The group is looked up by name. Without it the new distance line simply takes a grid row of
    // its own, in the else branch.
    if (auto* localizacao = pnCriterios->findChild<QGroupBox*>(QStringLiteral("gbCoordenadas"))) {
        localizacao->setTitle(QStringLiteral("Localização do Ponto"));
        // two lines: the coordinates with the distances, then the city and the state
        auto* dentro = new QHBoxLayout;
        QLayout* velho = localizacao->layout();
        // takeAt passes ownership of the item to this loop. An item that wraps a widget is deleted
        // once the widget sits in the new row, since addWidget creates a new item for it; a spacer
        // or nested layout is itself the item and moves across whole.
        while (QLayoutItem* item = velho->takeAt(0)) {
            if (QWidget* w = item->widget()) {
                dentro->addWidget(w);
                delete item;
            } else {
                dentro->addItem(item);
            }
        }
        // A widget holds only one layout, so the old one must be gone before the QVBoxLayout below
        // is installed on the group.
        delete velho;
        auto* cidadeEstado = new QHBoxLayout;
        for (QWidget* caixa : {static_cast<QWidget*>(cbCidade), static_cast<QWidget*>(cbEstado)}) {
            // The captions are found through their buddy, the control they belong to, so that each
            // moves out of the grid together with its combo box and stands before it.
            for (QLabel* rotulo : pnCriterios->findChildren<QLabel*>())
                if (rotulo->buddy() == caixa) {
                    if (caixa == cbEstado)
                        rotulo->setText(QStringLiteral("Estado"));
                    grade->removeWidget(rotulo);
                    cidadeEstado->addWidget(rotulo);
                }
            grade->removeWidget(caixa);
            cidadeEstado->addWidget(caixa, 1);
        }
        auto* linhas = new QVBoxLayout(localizacao);
        linhas->addLayout(dentro);
        linhas->addLayout(cidadeEstado);
        // the radius line leaves the grid for the group
        for (int i = 0; i < grade->count(); ++i) {
            // The radius line is recognised as the nested layout that contains dfRaio, so its
            // position in the grid does not matter here.
            QLayout* l = grade->itemAt(i)->layout();
            if (l && l->indexOf(dfRaio) >= 0) {
                // removeItem leaves the parent of the layout in place, and Qt refuses to insert a
                // layout that still has one, hence the setParent(nullptr). The loop stops
                // afterwards because the grid's indexes have changed.
                grade->removeItem(l);
                l->setParent(nullptr);
                dentro->insertLayout(dentro->count() - 1, l);
                break;
            }
        }
        // Inserting at count() - 1 keeps the last item of the row last. With five items the radius
        // line goes in at index 4; the row then has six, and this line goes in at index 5, right
        // after the radius.
        dentro->insertLayout(dentro->count() - 1, linha);
        grade->addWidget(localizacao, 5, 0, 1, 2);
    } else {
        grade->addLayout(linha, 6, 0, 1, 2);
    }
    btnVinculaTodos = kdv::forms::newButton(
        pnCriterios, "btnVinculaTodos", QStringLiteral("Vincula Todos"),
        "Vincula todos os pontos listados no Grid ao cliente selecionado na tela anterior.");
    static_cast<QGridLayout*>(pnCriterios->layout())->addWidget(btnVinculaTodos, 6, 3);
    // RetornaSelecao relies on this mode to receive more than one row.
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A changed distance makes the listed rows outdated. Closing the query also stops
    // VinculaTodos, which needs an active one, from linking them.
    connect(dfForaRaio, &QLineEdit::textChanged, this, [this] { QueryCons->close(); });
    kdv::forms::connectGuarded(btnVinculaTodos, this, [this] { VinculaTodos(); });
    // A longitude typed is checked on leaving; an empty one is not.
    connect(edLongitude, &QLineEdit::editingFinished, this, [this] {
        if (!edLongitude->vazio() && !edLongitude->confirma())
            kdv::controls::FocaControle(edLongitude);
    });
}

void TfrmConPApoioCliente::FormCreate() {
    TfrmConPApoio::FormCreate();
    setWindowTitle(QStringLiteral("Consulta de Ponto de Apoio"));
}

// The base builds its criteria first and this method appends to the result, so the order of the
// two matters. A distance that cannot be read aborts before the base has been called.
void TfrmConPApoioCliente::MontaCriterios() {
    const QString fora = dfForaRaio->text().trimmed();
    double kmFora = 0;
    if (!fora.isEmpty() && !kdv::LeNumeroDigitado(fora, QStringLiteral("Fora do Raio"), kmFora))
        throw kdv::data::Abort();
    const QVariant cidade = cbCidade->currentData();
    // True when a city and the outer distance are given but the inner distance is blank.
    const bool soFora = !cidade.isNull() && !fora.isEmpty() && dfRaio->text().trimmed().isEmpty();
    if (soFora) {
        // Only the distance outside: the city is the centre, not a criterion.
        const QSignalBlocker b(cbCidade);
        // The base reads the combo box, so it is moved to index 0 for the length of the call and
        // then put back. The signals are blocked meanwhile, so listeners do not take this for a
        // new choice; the city itself was read into cidade beforehand.
        const int i = cbCidade->currentIndex();
        cbCidade->setCurrentIndex(0);
        TfrmConPApoio::MontaCriterios();
        cbCidade->setCurrentIndex(i);
    } else {
        TfrmConPApoio::MontaCriterios();
    }
    // This condition applies to every search: points already linked to CdCli are left out.
    QStringList extra{
        QStringLiteral("PONTOAPOIO.CDAPOIO NOT IN (SELECT PAC.CDAPOIO FROM "
                       "PONTOAPOIOCLIENTE PAC (NOLOCK) WHERE PAC.CDCLI = :CDCLI_PAC)")};
    ValoresCriterios.set(QStringLiteral("CDCLI_PAC"), CdCli);
    // The outer distance needs a city as its centre; without one it adds no condition.
    if (!cidade.isNull() && !fora.isEmpty()) {
        // Outside the box: latitude outside its range and longitude outside its range.
        kdv::Criterios box;
        // The distance is typed in kilometres and multiplied by 1000 for the call, so 50 becomes
        // 50000.
        kdv::CriterioRetanguloRaio(
            box, QStringLiteral("PONTOAPOIO.VLLAT"), QStringLiteral("PONTOAPOIO.VLLONG"),
            coordenadaCidade(cidade).x(), coordenadaCidade(cidade).y(), kmFora * 1000);
        QStringList nomes;
        // The suffix _F gives the outer box parameter names of its own, so its values do not
        // replace equally named ones that are already in ValoresCriterios.
        for (const auto& [nome, valor] : box.valores.named()) {
            ValoresCriterios.set(nome + QStringLiteral("_F"), valor);
            nomes << nome + QStringLiteral("_F");
        }
        // The names come in latitude min/max, longitude min/max order.
        extra << QStringLiteral("(PONTOAPOIO.VLLAT < :%1 OR PONTOAPOIO.VLLAT > :%2)")
                     .arg(nomes.value(0), nomes.value(1))
              << QStringLiteral("(PONTOAPOIO.VLLONG < :%1 OR PONTOAPOIO.VLLONG > :%2)")
                     .arg(nomes.value(2), nomes.value(3));
    }
    for (const QString& e : extra)
        SQLWhere += QStringLiteral(" AND ") + e;
}

// Does nothing in mode 'C', without a current point or when the owner is another kind of form.
// Several selected rows are sent after a question; with one or none selected, the current record
// is sent.
void TfrmConPApoioCliente::RetornaSelecao() {
    if (Modo == QLatin1Char('C') || QueryCons->isEmpty() ||
        QueryCons->fieldByName(QStringLiteral("CDAPOIO")).asInteger() <= 0)
        return;
    auto* dono = qobject_cast<TfrmPApoioCliente*>(formOwner());
    if (!dono)
        return;
    // The field index lets valueAt read other rows without moving the current record.
    const int col = QueryCons->fieldByName(QStringLiteral("CDAPOIO")).index();
    const auto selecionadas = DBGrid1->selectionModel()->selectedRows();
    if (selecionadas.size() > 1) {
        if (kdv::ui::showMessage(kdv::ui::MsgIcon::Question, QStringLiteral("Aviso"),
                                 QStringLiteral("Confirma a inclusão de todos os Pontos de Apoio "
                                                "Selecionados em Todas as Rotas do Cliente?"),
                                 MsgButton::Yes | MsgButton::No) != MsgButton::Yes)
            return;
        // The row number of the grid's model is used directly as the row number in QueryCons, so
        // both must keep the same order.
        for (const QModelIndex& i : selecionadas)
            dono->IncluiPonto(QueryCons->valueAt(i.row(), col).toInt());
        return;
    }
    dono->IncluiPonto(QueryCons->fieldByName(QStringLiteral("CDAPOIO")).value().toInt());
}

// Links the complete result list, whatever is selected in the grid. The keys are gathered first
// and given to the owner in a single IncluiTodos call, unlike RetornaSelecao, which calls
// IncluiPonto per point.
void TfrmConPApoioCliente::VinculaTodos() {
    if (Modo == QLatin1Char('C') || !QueryCons->isActive() || QueryCons->isEmpty())
        return;
    if (kdv::ui::showMessage(
            kdv::ui::MsgIcon::Question, QStringLiteral("ATENÇÃO"),
            QStringLiteral("Confirma a inclusão de todos os pontos listados abaixo ao cliente? "
                           "\n\nATNEÇÃO: caso exista uma quantidade muito grande de pontos a "
                           "serem inclusos, este procedimento poderá se tornar muito lento e "
                           "causar travamento temporário do sistema."),
            MsgButton::Yes | MsgButton::No) != MsgButton::Yes)
        return;
    auto* dono = qobject_cast<TfrmPApoioCliente*>(formOwner());
    QList<int> pontos;
    const int col = QueryCons->fieldByName(QStringLiteral("CDAPOIO")).index();
    for (int r = 0; r < QueryCons->rowCount(); ++r)
        pontos << QueryCons->valueAt(r, col).toInt();
    if (dono)
        dono->IncluiTodos(pontos);
    closeForm();
}
