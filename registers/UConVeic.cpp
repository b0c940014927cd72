/*
 * Runs the vehicle consultation window, which finds one vehicle by code, tracker number or plate
 * and shows its owner, accessories, trackers and immobilizer. Inicializa opens the vehicle dataset
 * first, because the owner code, accessory key and plate that drive the other queries are read
 * from that row. Signals set up in montaRegras then refresh each page as it is shown and keep the
 * tracker fields in step with the vehicle. Modificado is the shared mark of pending changes: edits
 * raise it, a load clears it, and a new search asks about saving while it is set. Several handlers
 * throw Abort to stop an operation, so slots that can throw go through the guarded helpers.
 */
#include "registers/UConVeic.h"
#include "registers/CamposRegistro.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

#include "core/lib/UDireitosAcesso.h"
#include "core/lib/USQL.h"
#include "core/lib/USituacoes.h"
#include "platform/base/Clock.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/DBMaskEdit.h"
#include "platform/controls/ExitCheck.h"
#include "platform/controls/FormHelpers.h"
#include "platform/controls/InputFilters.h"
#include "platform/controls/WheelAsArrowKeys.h"
#include "registers/UDmCadVeiculo.h"
#include "registers/UPesqCPFPlaca.h"
#include "registers/ValidaRastreadores.h"
#include "tech/lib/EmpresasRastreamento.h"

using kdv::data::DataSet;
using kdv::data::DataSetState;
using kdv::tech::CodigoEmpresa;
using kdv::tech::Tecnologia;
using kdv::ui::MsgIcon;
using namespace kdv::registers::campos;

namespace {

const QString kAviso = QStringLiteral("Aviso");
// The right that opens the tracker fields to changes.
const QString kDireitoRastreador = QStringLiteral("300013030");

// Null, empty and all-blank values count as no choice. The text "0" does pass, so a caller that
// treats code 0 as no company has to test for it separately, as AjustaCamposRastreador does.
bool escolhida(const QVariant& v) {
    return !v.isNull() && !v.toString().trimmed().isEmpty();
}

// Closes before setting the parameter, so that the open runs the query again with the new value
// instead of keeping the rows fetched for the previous one.
void abre(DataSet& ds, const QString& parametro, const QVariant& v) {
    ds.close();
    ds.params().set(parametro, v);
    ds.open();
}

}  // namespace

// montaRegras comes last of the three set-up calls because it connects signals of the datasets and
// installs filters on the controls, all of which must exist by then.
TFrmConVeic::TFrmConVeic(QWidget* owner, bool flModal) : TfrmCadBaseCDS1(owner), FlModal(flModal) {
    setObjectName(QStringLiteral("FrmConVeic"));
    setWindowTitle(QStringLiteral("Consulta de Veículos"));
    NomeTela = windowTitle();
    if (FlModal) {
        // The opener sizes and places it before showing it modally.
        setMdiChild(false);
        setVisibleOnCreate(false);
    }
    DmCadVeiculo = new TDmCadVeiculo(this);
    montaDados();
    montaPaginas();
    montaRegras();

    // Save and Return are the window's own; the rest keep the base's wiring.
    for (QPushButton* b : {pbSalva, pbRetorna})
        disconnect(b, &QPushButton::clicked, nullptr, nullptr);
    // Connected only after the loop has removed every receiver of the two clicked signals; placed
    // before the loop, these connections would be removed as well.
    kdv::forms::connectGuarded(pbSalva, this, [this] { pbSalvaClick(); });
    kdv::forms::connectGuarded(pbRetorna, this, [this] { pbRetornaClick(); });
}

TFrmConVeic::~TFrmConVeic() = default;

// Links each client dataset to its provider in the data module, which must happen before any of
// them is opened. The two tracker company lists share one provider but stay separate datasets, so
// the principal and secondary boxes each have their own rows and position.
void TFrmConVeic::FormCreate() {
    TfrmCadBaseCDS1::FormCreate();
    for (auto [cds, provedor] :
         {std::pair{cdSetPri, "DSPConsulta"}, std::pair{CdsProp, "DSPConsultaProp"},
          std::pair{cdsPf, "DSPPf"}, std::pair{CdsAcessVeic, "dspQueryAcessVeic"},
          std::pair{CdsLupAcess, "dspQueryLupAcess"}, std::pair{CdsEmpRast, "dspQueryEmpRast"},
          std::pair{CdsEmpRast2, "dspQueryEmpRast"}, std::pair{CdsNivSeg, "dspQueryNivSeg"}})
        DmCadVeiculo->liga(*cds, QLatin1String(provedor));
    // Gives the owner queries a placeholder code until Inicializa reads the real owner from the
    // opened vehicle.
    CarregaQuery(-1);
    pgConsulta->setCurrentWidget(tbVeiculo);
    // The wheel moves the focused control a line while the window lives.
    new kdv::controls::WheelAsArrowKeys(this);
}

// The base activation is skipped for a modal window, which its opener has already placed, and for
// a maximized one.
void TFrmConVeic::FormActivate() {
    if (FlModal || isMaximized())
        return;
    TfrmCadBaseCDS1::FormActivate();
}

void TFrmConVeic::FormClose() {
    TfrmCadBaseCDS1::FormClose();
    CdsProp->close();
    qryEstado->close();
}

// A null code converts to 0, so callers can take any value of 0 or less as no vehicle loaded;
// pbMaisAcessClick relies on this.
int TFrmConVeic::codigoVeiculo() const {
    return valor(*cdSetPri, "cdVeic").toInt();
}

// Only stores the owner code in both parameter sets. Rows already loaded stay as they are until
// CdsProp and cdsPf are next opened.
void TFrmConVeic::CarregaQuery(int codigo) {
    CdsProp->params().set(QStringLiteral("cdpfj"), codigo);
    cdsPf->params().set(QStringLiteral("cdpfj"), codigo);
}

// Removes the hyphen of a formatted plate: "ABC-1234" gives "ABC" plus the four characters from
// position 4, "ABC1234". Text shorter than four characters, or without a hyphen in the fourth
// place, comes back unchanged; the size test also keeps at(3) within range.
QString TFrmConVeic::DesformataPlaca(const QString& placa) {
    if (placa.size() < 4 || placa.at(3) != QLatin1Char('-'))
        return placa;
    return placa.left(3) + placa.mid(4, 4);
}

void TFrmConVeic::fechaDados() {
    for (DataSet* ds : {cdSetPri, CdsAcessVeic, CdsProp, cdsPf})
        ds->close();
}

// Loads data only in mode 'C'; the button, country list and display refresh at the end run in
// every mode. The search keys have a fixed precedence: a vehicle code of 1 or more wins, then a
// non-blank tracker number, then the plate. A caller that wants a later key must therefore reset
// the earlier ones.
void TFrmConVeic::Inicializa() {
    TfrmCadBaseCDS1::Inicializa();
    if (FlModo == QLatin1Char('C')) {
        QString condicao;
        kdv::db::Params params;
        if (CdVeicConsulta >= 1) {
            condicao = QStringLiteral("v.cdVeic = :cdveic");
            params.set(QStringLiteral("cdveic"), CdVeicConsulta);
        } else if (!CdEnderRastrConsulta.trimmed().isEmpty()) {
            condicao = QStringLiteral("v.cdEnderRastr = :rastreador");
            params.set(QStringLiteral("rastreador"), CdEnderRastrConsulta);
        } else {
            condicao = QStringLiteral("v.nrPlaca = :placa");
            params.set(QStringLiteral("placa"), NrPlacaConsulta);
        }
        // The old rows are closed before the SQL and parameters change. The vehicle is then opened
        // ahead of the rest, since the owner code, the accessory key and the immobilizer's plate
        // all come from it.
        fechaDados();
        cdSetPri->setSql(TDmCadVeiculo::sqlConsulta(condicao));
        cdSetPri->setParams(params);
        cdSetPri->open();
        const int dono = valor(*cdSetPri, "cdPropVeic").toInt();
        if (dono > 0)
            CarregaQuery(dono);
        abreAcessorios();
        CdsProp->open();
        cdsPf->open();
        // Snapshot of the accessory names as loaded. It has to follow abreAcessorios, because the
        // names are resolved from the two datasets opened there.
        nomesSalvos_ = nomesAcessorios();
        abreImobilizador();
        // Cleared after the opens, so that nothing raised while loading is left behind as a
        // pending change of the operator.
        Modificado = false;
    }
    pbExclui->setEnabled(false);
    qryPais->close();
    kdv::SelectSQL(*qryPais, QStringLiteral("SELECT cdPais, dsNomePais, dsMascaraPlaca FROM pais "
                                            "(NOLOCK) ORDER BY dsNomePais"));
    cbPais->clear();
    for (int r = 0; qryPais->isActive() && r < qryPais->rowCount(); ++r)
        cbPais->addItem(qryPais->valueAt(r, 1).toString(), qryPais->valueAt(r, 0));
    // Selects the country whose code is 1. If the list lacks it, findData returns -1 and the box
    // is left with no selection.
    cbPais->setCurrentIndex(cbPais->findData(1));
    mostraSituacao();
    mascaraDocumento();
    AjustaCamposRastreador();
}

// Opens the lookup list before the vehicle's accessories, so the descriptions are available when
// the accessory rows arrive. Both are filtered by the current vehicle, which must already be open.
void TFrmConVeic::abreAcessorios() {
    const QVariant veiculo = codigoVeiculo();
    abre(*CdsLupAcess, QStringLiteral("cdveic"), veiculo);
    abre(*CdsAcessVeic, QStringLiteral("cdveic"), veiculo);
}

// The immobilizer technologies of the consulted monitoring's customer are offered when there
// are any; otherwise the box shows the vehicle's own immobilizer.
void TFrmConVeic::abreImobilizador() {
    // Both queries return cdCliEmpImobilizador and dsNome, the second through an alias, so the box
    // can switch source without changing its key and display columns. The LEFT JOIN of the second
    // keeps the vehicle's row even when its immobilizer has no matching registration.
    kdv::SelectSQL(
        *qryTecnologia,
        QStringLiteral(
            "SELECT ce.cdCliEmpImobilizador, dbo.RETORNADSNOMEPFJ(ce.cdEmpRastrea) AS dsNome "
            "FROM MONITORACAO m (NOLOCK) JOIN VIAGEM vi (NOLOCK) ON vi.cdViag = m.cdViag "
            "JOIN cliempimobilizador ce (NOLOCK) ON ce.cdCli = vi.cdCli "
            "JOIN EmpRastreamento e (NOLOCK) ON e.CdEmpRastrea = ce.cdEmpRastrea "
            "WHERE m.cdMonit = :cdmonit AND CHARINDEX('5', ISNULL(e.dsTipoRastrIsca, '')) > 0 "
            "ORDER BY 2"),
        {{QStringLiteral("cdmonit"), CdMonitConsulta}});
    kdv::SelectSQL(
        *qryImobilizador,
        QStringLiteral(
            "SELECT dbo.RETORNADSNOMEPFJ(ce.cdEmpRastrea) AS dsNome, v.cdEmpImobilizador AS "
            "cdCliEmpImobilizador, v.dsIdImobilizador, v.dsSite, v.dsUsuario, v.dsSenha "
            "FROM VEICULO v (NOLOCK) LEFT JOIN cliempimobilizador ce (NOLOCK) "
            "ON ce.cdCliEmpImobilizador = v.cdEmpImobilizador WHERE v.nrPlaca = :placa"),
        {{QStringLiteral("placa"), texto(*cdSetPri, "nrPlaca")}});
    const bool tecnologias = qryTecnologia->isActive() && !qryTecnologia->isEmpty();
    cmbEmpresa->setListSource(tecnologias ? qryTecnologia : qryImobilizador,
                              QStringLiteral("cdCliEmpImobilizador"), QStringLiteral("dsNome"));
}

// The research situation's text and the maintenance colour with its text.
void TFrmConVeic::mostraSituacao() {
    const bool veiculo = cdSetPri->isActive() && !cdSetPri->isEmpty();
    lblSituacao->setText(veiculo ? kdv::DescSituacaoPesquisa(valor(*cdSetPri, "flSitVeic").toInt())
                                 : QString());
    lblSitManut->setText(texto(*cdSetPri, "dsSitManut"));
    const QVariant manutencao = valor(*cdSetPri, "flSitManut");
    QColor cor;
    // Null is mapped to -1 because toInt() would turn it into 0, and a vehicle without a
    // maintenance situation would then be shown in red.
    switch (manutencao.isNull() ? -1 : manutencao.toInt()) {
        case 0:
            cor = Qt::red;
            break;
        case 1:
            cor = QColor(0, 255, 0);
            break;
        case 2:
            cor = Qt::yellow;
            break;
        case 9:
            cor = Qt::white;
            break;
        default:
            return;  // other situations keep the colour
    }
    QPalette p = shManutencao->palette();
    p.setColor(QPalette::Window, cor);
    shManutencao->setPalette(p);
}

// The document's mask follows its length: 11 digits a CPF with the natural-person group open,
// any other filled text a CNPJ.
void TFrmConVeic::mascaraDocumento() {
    // An empty document matches neither branch, so the mask and the state of the group stay as the
    // previous document left them.
    const QString documento = texto(*CdsProp, "nrCGCCPF");
    if (documento.size() == 11) {
        lblCGCCPF->setEditMask(QStringLiteral("999.999.999-99;0; "));
        gbPessoaFisica->setEnabled(true);
    } else if (!documento.isEmpty()) {
        lblCGCCPF->setEditMask(QStringLiteral("99.999.999/9999-99;0; "));
        gbPessoaFisica->setEnabled(false);
    }
}

// Reads the rows by index, which leaves the dataset's current record where it is. Returns an empty
// list while the dataset is closed and skips rows that have no accessory chosen yet.
QStringList TFrmConVeic::nomesAcessorios() const {
    QStringList nomes;
    if (!CdsAcessVeic->isActive())
        return nomes;
    const int tipo = CdsAcessVeic->fieldByName(QStringLiteral("cdtpacess")).index();
    for (int r = 0; r < CdsAcessVeic->rowCount(); ++r) {
        const QVariant codigo = CdsAcessVeic->valueAt(r, tipo);
        if (codigo.isNull())
            continue;
        nomes << kdv::controls::DataSetTableModel::lookupText(
            {CdsLupAcess, QStringLiteral("cdTpAcess"), QStringLiteral("dsTpAcess")}, codigo);
    }
    return nomes;
}

// --- rules of the controls

void TFrmConVeic::montaRegras() {
    using kdv::controls::KeyFilter;
    for (QWidget* digitos : {static_cast<QWidget*>(dfDDD1), static_cast<QWidget*>(dfFone1),
                             static_cast<QWidget*>(dfDDD2), static_cast<QWidget*>(dfFone2),
                             static_cast<QWidget*>(dfDDDFax), static_cast<QWidget*>(dfFax)})
        KeyFilter::install(digitos, kdv::controls::isDigitKey);
    // The contact boxes: after the operator entered one, a change marks the window modified.
    for (kdv::controls::DBEdit* contato : {dfFone1, dfFone2, dfFax, dfEmail}) {
        contato->installEventFilter(this);
        // textEdited is emitted for typing but not for setText, so filling the boxes from a record
        // does not count as a change. The flag tested here is raised by eventFilter when one of
        // these boxes gets the focus.
        connect(contato, &QLineEdit::textEdited, this, [this] {
            if (entrouContato_)
                Modificado = true;
        });
    }

    connect(pgConsulta, &QTabWidget::currentChanged, this, [this] {
        kdv::forms::guarded([this] {
            QWidget* pagina = pgConsulta->currentWidget();
            if (pagina == tbProprietario)
                tbProprietarioShow();
            else if (pagina == tbAcess)
                tbAcessShow();
            else if (pagina == tbRastreador)
                tbRastreadorShow();
        });
    });
    for (DataSet* ds : {cdSetPri})
        for (auto sinal : {&DataSet::afterOpen, &DataSet::afterScroll})
            connect(ds, sinal, this, [this] {
                mostraSituacao();
                AjustaCamposRastreador();
            });
    kdv::controls::ExitCheck::install(cmbEmpRast, [this](QWidget*&) {
        cmbEmpRastExit();
        return true;
    });

    // The accessories.
    kdv::forms::connectGuarded(pbMaisAcess, this, [this] { pbMaisAcessClick(); });
    kdv::forms::connectGuarded(pbMenosAcessVeic, this, [this] { pbMenosAcessVeicClick(); });
    // An exception must not escape from a Qt slot, and cmbAcessorioClick ends with a throw when
    // the accessory is a duplicate, hence the guarded call.
    connect(cmbAcessorio, &kdv::controls::DBLookupComboBox::keyValueChanged, this,
            [this] { kdv::forms::guarded([this] { cmbAcessorioClick(); }); });
    // Before a new row starts, the existing ones are checked for a repeated accessory. With codes
    // 4, 7, 4 the third row finds 4 already in the list, so the message appears and Abort stops
    // the insertion. Rows without a code are ignored, so several unfilled ones do not count as
    // repeated.
    connect(CdsAcessVeic, &DataSet::beforeInsert, this, [this] {
        QList<QVariant> vistos;
        const int tipo = CdsAcessVeic->fieldByName(QStringLiteral("cdtpacess")).index();
        for (int r = 0; r < CdsAcessVeic->rowCount(); ++r) {
            const QVariant codigo = CdsAcessVeic->valueAt(r, tipo);
            if (codigo.isNull())
                continue;
            if (vistos.contains(codigo)) {
                Mensagem(QStringLiteral("Existe acessório repetido, favor verificar. "), 1);
                throw kdv::data::Abort();
            }
            vistos << codigo;
        }
    });
    // Stamps every posted row with the time and operator of the change; the inclusion date is
    // written only for a new row, so later edits preserve it. The clock is read once, which makes
    // both dates of a new row equal.
    connect(CdsAcessVeic, &DataSet::beforePost, this, [this] {
        const QDateTime agora = kdv::base::now();
        if (CdsAcessVeic->state() == DataSetState::Insert)
            CdsAcessVeic->fieldByName(QStringLiteral("DTINCL")).setValue(agora);
        CdsAcessVeic->fieldByName(QStringLiteral("DTALTER")).setValue(agora);
        CdsAcessVeic->fieldByName(QStringLiteral("CDOP")).setValue(CodOperador);
    });
    // A notification without a field, or one that arrives while the dataset is not being edited,
    // does not mark the window as modified.
    connect(CdsAcessVeic, &DataSet::dataChanged, this, [this](kdv::data::Field* f) {
        if (f && editando(*CdsAcessVeic))
            Modificado = true;
    });
}

// Only records that a contact box was entered. The event is still handed to the base, so focus
// handling continues as usual.
bool TFrmConVeic::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn &&
        (watched == dfFone1 || watched == dfFone2 || watched == dfFax || watched == dfEmail))
        entrouContato_ = true;
    return TfrmCadBaseCDS1::eventFilter(watched, event);
}

// Stops the post with Abort when the tracker check fails. While gravando_ is set the check is
// skipped here.
void TFrmConVeic::cdSetPriBeforePost() {
    TfrmCadBaseCDS1::cdSetPriBeforePost();
    if (!gravando_ && !ValidaRastreadores())
        throw kdv::data::Abort();
}

// --- pages

void TFrmConVeic::tbProprietarioShow() {
    const int dono = valor(*cdSetPri, "cdPropVeic").toInt();
    // Contacts typed and not yet saved stay as they are.
    if (!(editando(*CdsProp) && CdsProp->modified())) {
        CdsProp->close();
        CdsProp->open();
        if (texto(*CdsProp, "flTipoPessoa").compare(QLatin1String("F"), Qt::CaseInsensitive) == 0 &&
            dono > 0) {
            cdsPf->close();
            cdsPf->open();
        }
    }
    const QVariant estado = valor(*CdsProp, "cdUF");
    if (!estado.isNull()) {
        kdv::SelectSQL(*qryEstado,
                       QStringLiteral("SELECT dsSiglaUF FROM estado (NOLOCK) WHERE cdUF = :cduf"),
                       {{QStringLiteral("cduf"), estado}});
        // When the state is not found the abbreviation stays empty, so the city is shown with a
        // bare slash after it.
        const QString sigla = qryEstado->isActive() && !qryEstado->isEmpty()
                                  ? qryEstado->field(0)->asString().trimmed()
                                  : QString();
        CdsProp->edit();
        dfCidadeProp->setText(texto(*CdsProp, "dsNomeCid") + QLatin1Char('/') + sigla);
    } else {
        dfCidadeProp->clear();
    }
    mascaraDocumento();
}

// Opens only what is closed. Reopening an active dataset here would throw away accessory rows the
// operator has added but not saved.
void TFrmConVeic::tbAcessShow() {
    if (!CdsLupAcess->isActive())
        abre(*CdsLupAcess, QStringLiteral("cdveic"), codigoVeiculo());
    if (!CdsAcessVeic->isActive())
        abre(*CdsAcessVeic, QStringLiteral("cdveic"), codigoVeiculo());
}

// The company lists are reopened on each visit, and only then are the level box and field states
// worked out from the vehicle's current company.
void TFrmConVeic::tbRastreadorShow() {
    for (DataSet* lista : {CdsEmpRast, CdsEmpRast2}) {
        lista->close();
        lista->open();
    }
    mostraNivel();
    AjustaCamposRastreador();
}

// The company's levels; the company whose units keep a level of their own shows it as stored,
// in a plain box.
void TFrmConVeic::mostraNivel() {
    const QVariant empresa = valor(*cdSetPri, "cdEmpRastrea");
    if (escolhida(empresa))
        abre(*CdsNivSeg, QStringLiteral("cdemprastrea"), empresa);
    const bool proprio = escolhida(empresa) && !texto(*cdSetPri, "nrNivelSeg").isEmpty() &&
                         empresa.toInt() == CodigoEmpresa(Tecnologia::Omnilink);
    // Exactly one of the two level controls is made visible, since both conditions come from the
    // same flag.
    cmbNivelSeg->setVisible(!proprio);
    dfNivelSeg->setVisible(proprio);
}

void TFrmConVeic::cmbEmpRastExit() {
    if (!cdSetPri->isActive() || cdSetPri->isEmpty())
        return;
    // Read before edit(), so the test below reflects changes made earlier and not anything the
    // switch to edit mode may trigger.
    const bool modificado = Modificado;
    cdSetPri->edit();
    // With a company chosen, only its levels are reloaded. With the box emptied in a window
    // already modified, the principal tracker's number, company, firmware and accounts are cleared
    // and the level returns to "0", so no data of the removed company remains on the vehicle.
    if (escolhida(cmbEmpRast->keyValue())) {
        mostraNivel();
    } else if (modificado) {
        for (const char* campo : {"cdEnderRastr", "cdEmpRastrea", "nrVersaoFirmware",
                                  "nrContaEmpRastr", "nrContaEmpRastr2"})
            cdSetPri->fieldByName(QLatin1String(campo)).clear();
        cdSetPri->fieldByName(QStringLiteral("nrNivelSeg")).setValue(QStringLiteral("0"));
    }
    AjustaCamposRastreador();
}

// Derives the state of the tracker fields from the current company and level; code 0 stands for no
// company. The second account is enabled only for Jabur at level 0, 06 or 08, and both account
// labels change with it: level "06" gives "Central-Veículo" and "Veículo-Central", while level
// "05" gives the general captions. It is called again whenever the vehicle, company or page
// changes, so it must stay repeatable.
void TFrmConVeic::AjustaCamposRastreador() {
    const QVariant empresa = valor(*cdSetPri, "cdEmpRastrea");
    const int codigo = escolhida(empresa) ? empresa.toInt() : 0;
    const QString nivel = texto(*cdSetPri, "nrNivelSeg").toUpper();
    const bool duasContas = codigo != 0 && codigo == CodigoEmpresa(Tecnologia::Jabur) &&
                            (nivel == QLatin1String("0") || nivel == QLatin1String("06") ||
                             nivel == QLatin1String("08"));
    dfConta2->setEnabled(duasContas);
    lblConta2->setEnabled(duasContas);
    lblConta->setText(duasContas ? QStringLiteral("Central-Veículo")
                                 : QStringLiteral("Nº Conta Emp. Rastr."));
    lblConta2->setText(duasContas ? QStringLiteral("Veículo-Central")
                                  : QStringLiteral("Nº Conta Emp. Rastr.2"));
    const bool servidor = codigo != 0 && codigo == CodigoEmpresa(Tecnologia::Autotrac);
    dfServidor->setVisible(servidor);
    lblServidor->setVisible(servidor);

    // With the right, the four principal tracker controls are opened once a company is set;
    // without a company they are left as they are. Without the right, those four are made
    // read-only together with the secondary tracker and the immobilizer box.
    if (kdv::PossuiDireitoAcesso(kDireitoRastreador)) {
        if (codigo != 0)
            for (QWidget* w :
                 {static_cast<QWidget*>(dfRastreador), static_cast<QWidget*>(dfVersaoFirmware),
                  static_cast<QWidget*>(cmbNivelSeg), static_cast<QWidget*>(cmbEmpRast)})
                somenteLeitura(w, false);
    } else {
        for (QWidget* w :
             {static_cast<QWidget*>(dfRastreador2), static_cast<QWidget*>(cmbEmpRast2),
              static_cast<QWidget*>(dfRastreador), static_cast<QWidget*>(dfVersaoFirmware),
              static_cast<QWidget*>(cmbNivelSeg), static_cast<QWidget*>(cmbEmpRast),
              static_cast<QWidget*>(cmbEmpresa)})
            somenteLeitura(w, true);
    }
    dfSenha->setEchoMode(QLineEdit::Password);
}

// Collects both trackers and the vehicle's own code, and leaves the comparison to
// ConfereRastreadores. Returns true when it reports no failure; otherwise the operator has already
// seen the message, so the caller only needs to stop.
bool TFrmConVeic::ValidaRastreadores() {
    kdv::registers::Rastreadores r;
    r.cdVeic = codigoVeiculo();
    r.empresa1 = valor(*cdSetPri, "cdEmpRastrea");
    r.numero1 = texto(*cdSetPri, "cdEnderRastr");
    r.empresa2 = valor(*cdSetPri, "cdEmpRastrea2");
    r.numero2 = texto(*cdSetPri, "cdEnderRastr2");
    kdv::registers::TextosRastreador t;
    t.mesmoNumero = QStringLiteral(
        "Não é permitido informar o mesmo número de Rastreador como Principal e Secundário tendo "
        "ambos a mesma Empresa de Rastreamento.");
    t.formato = QStringLiteral(
        "O número do Rastreador Principal não está de acordo com o formato especificado pela "
        "Empresa de Rastreamento informada.");
    t.principalEmUso = QStringLiteral(
        "Este Número de Rastreador Principal está vinculado ao veículo de placas \"%1. "
        "Verifique!");
    t.secundarioEmUso = QStringLiteral(
        "Este Número de Rastreador 2 está vinculado ao veículo de placas \"%1. Verifique!");
    const kdv::registers::FalhaRastreador falha = kdv::registers::ConfereRastreadores(r, t);
    if (falha.ok())
        return true;
    // The kind of failure is recognised by comparing its text with the format message, which is
    // shown without title or icon. The messages must therefore remain different from one another.
    if (falha.mensagem == t.formato)
        kdv::ui::showMessage(MsgIcon::None, QString(), falha.mensagem);
    else
        kdv::ui::showMessage(MsgIcon::Warning, kAviso, falha.mensagem);
    return false;
}

// --- accessories

bool TFrmConVeic::ConsultaAcessorio(const QVariant& codigo) {
    if (codigo.isNull())
        return false;
    const int tipo = CdsAcessVeic->fieldByName(QStringLiteral("cdtpacess")).index();
    const int atual = CdsAcessVeic->recNo() - 1;
    for (int r = 0; r < CdsAcessVeic->rowCount(); ++r)
        if (r != atual && CdsAcessVeic->valueAt(r, tipo) == codigo) {
            kdv::ui::showMessage(MsgIcon::Warning, kAviso,
                                 QStringLiteral("Já existe este acessório cadastrado !"));
            return true;
        }
    return false;
}

void TFrmConVeic::cmbAcessorioClick() {
    if (!CdsAcessVeic->isActive() || CdsAcessVeic->rowCount() == 0)
        return;
    const QVariant codigo = cmbAcessorio->keyValue();
    if (!ConsultaAcessorio(codigo))
        return;
    // Cancelling an insertion removes the new row, so there is nothing to restore. Cancelling an
    // edit returns to the stored row, and the box is set back to that row's accessory. Abort then
    // ends the operation in both cases.
    if (CdsAcessVeic->state() == DataSetState::Insert) {
        CdsAcessVeic->cancel();
    } else {
        CdsAcessVeic->cancel();
        cmbAcessorio->setKeyValue(valor(*CdsAcessVeic, "cdtpacess"));
    }
    throw kdv::data::Abort();
}

void TFrmConVeic::pbMaisAcessClick() {
    // Accessories are tied to a vehicle code, so none can be added until a vehicle is loaded.
    // tbAcessShow then makes sure the dataset is open before the append.
    if (codigoVeiculo() <= 0)
        return;
    tbAcessShow();
    CdsAcessVeic->append();
    Modificado = true;
    kdv::controls::FocaControle(grAcessorios);
}

void TFrmConVeic::pbMenosAcessVeicClick() {
    if (!CdsAcessVeic->isActive())
        return;
    // A row still being inserted is only cancelled, which leaves Modificado untouched; deleting an
    // existing row is a change and sets it.
    if (CdsAcessVeic->state() == DataSetState::Insert) {
        CdsAcessVeic->cancel();
    } else if (!CdsAcessVeic->isEmpty()) {
        CdsAcessVeic->deleteRecord();
        Modificado = true;
    }
}

// Gives the vehicle's code to accessory rows that have none and leaves the others alone. Each row
// has to be made current before editing, with r + 1 converting the row index to a record number.
// Controls are disabled so the grid does not follow the moving cursor, and the starting record is
// restored before they are enabled again.
void TFrmConVeic::AtribuiVeiculoAcessorios() {
    const int veiculo = codigoVeiculo();
    const int coluna = CdsAcessVeic->fieldByName(QStringLiteral("cdveic")).index();
    CdsAcessVeic->disableControls();
    const int posicao = CdsAcessVeic->recNo();
    for (int r = 0; r < CdsAcessVeic->rowCount(); ++r) {
        if (!CdsAcessVeic->valueAt(r, coluna).isNull())
            continue;
        CdsAcessVeic->setRecNo(r + 1);
        CdsAcessVeic->edit();
        CdsAcessVeic->fieldByName(QStringLiteral("cdveic")).setValue(veiculo);
        CdsAcessVeic->post();
    }
    if (posicao > 0)
        CdsAcessVeic->setRecNo(posicao);
    CdsAcessVeic->enableControls();
}

// --- search

bool TFrmConVeic::pbPesquisaClick() {
    if (Modificado) {
        const kdv::ui::MsgButton resposta =
            ConfirmaSimNaoCancela(kdv::forms::kDesejaSalvar, kdv::forms::kConfirmacao);
        if (resposta == kdv::ui::MsgButton::Yes) {
            if (grava(false) != Gravacao::Gravada)
                return false;
        } else if (resposta == kdv::ui::MsgButton::No) {
            descartaAlteracoes();
        } else {
            return false;
        }
    }
    TFrmPesqCPFPlaca dialogo(this);
    dialogo.rbPlaca->setEnabled(true);
    dialogo.rbRastreador->setEnabled(true);
    if (dialogo.Executa() != 1)
        return false;
    // Both texts are cleared so that only the chosen kind of search is filled. A tracker number
    // left from an earlier search would take precedence over the new plate in Inicializa.
    NrPlacaConsulta.clear();
    CdEnderRastrConsulta.clear();
    if (dialogo.TipoPesquisa() == TFrmPesqCPFPlaca::kPlaca)
        NrPlacaConsulta = DesformataPlaca(dialogo.Texto());
    else
        CdEnderRastrConsulta = dialogo.Texto();
    // The vehicle searched for, whatever the window was opened on.
    CdVeicConsulta = -1;
    // Inicializa runs its queries only in this mode, so the mode and the search keys must be set
    // before the call.
    FlModo = QLatin1Char('C');
    fechaDados();
    Inicializa();
    return true;
}
