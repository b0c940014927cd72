// The vehicle register's field rules: the digit filters, the plate, the dates and years, the
// tracker page, the owner document with the customer rule and the area codes, the alienator.

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "core/forms/SubCadastro.h"
#include "core/lib/UDocumentos.h"
#include "core/lib/USQL.h"
#include "platform/base/MessageService.h"
#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBDateText.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/DBMaskEdit.h"
#include "platform/controls/ExitCheck.h"
#include "platform/controls/FormHelpers.h"
#include "platform/controls/InputFilters.h"
#include "platform/controls/vrDBControl.h"
#include "registers/CamposRegistro.h"
#include "registers/FiltroNomes.h"
#include "registers/MontagemTela.h"
#include "registers/SqlVeiculo.h"
#include "registers/UCadVeic.h"
#include "tech/lib/EmpresasRastreamento.h"

using kdv::controls::DBDateText;
using kdv::controls::ExitCheck;
using kdv::controls::KeyFilter;
using kdv::data::DataSet;
using kdv::data::DataSetState;
using namespace kdv::registers::sql;
using namespace kdv::registers::campos;

namespace {

// The value is 11 digits for a CPF and 14 for a CNPJ; mascaraDocumento picks between the two masks
// by that length. The digits 12345678901 are shown as 123.456.789-01.
const QString kMascaraCPF = QStringLiteral("999.999.999-99;0;");
const QString kMascaraCNPJ = QStringLiteral("99.999.999/9999-99;0;");

// The dates' and years' boxes.
void atencao(const QString& texto) {
    kdv::ui::showMessage(kdv::ui::MsgIcon::Warning, QStringLiteral("Atenção!"), texto);
}

// Reads the first column of the first row as a number. A failed query and an empty result both
// give 0, so the callers treat an owner they could not look up as no customer. The dataset passed
// in is reused and loses its former rows.
int contagem(DataSet& busca, const QString& sql, const kdv::db::Params& params) {
    return kdv::SelectSQL(busca, sql, params) && !busca.isEmpty() ? int(busca.field(0)->asInteger())
                                                                  : 0;
}

// Runs an action on a key press of the edit before the edit takes it.
class AntesDaTecla : public QObject {
public:
    // The edit is the QObject parent, so the filter is deleted together with it and the caller
    // need not keep the pointer.
    AntesDaTecla(QWidget* edit, std::function<void()> acao)
        : QObject(edit), acao_(std::move(acao)) {
        edit->installEventFilter(this);
    }

protected:
    // Keys that carry no text, such as the arrows or Shift, do not run the action. The result is
    // false in both cases, so the key still reaches the edit after the action.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && !static_cast<QKeyEvent*>(event)->text().isEmpty())
            acao_();
        return false;
    }

private:
    std::function<void()> acao_;
};

}  // namespace

// Ties the rules to controls that must already exist: montaPaginas has to run first, because the
// pointers are used here at once. The lists made by montaListas are only needed later, when a
// handler such as the one of dfEmail runs.
void TfrmCadVeic::montaRegras() {
    // The controls are of different classes, so each one is cast to QWidget* to give the braced
    // list a single element type.
    for (QWidget* digitos : {static_cast<QWidget*>(dfAnoFab), static_cast<QWidget*>(dfAnoMod),
                             static_cast<QWidget*>(dfRenavam), static_cast<QWidget*>(dfCert),
                             static_cast<QWidget*>(dfOdometro), static_cast<QWidget*>(dfCapPeso),
                             static_cast<QWidget*>(dfCapVol), static_cast<QWidget*>(dfCapPallets),
                             static_cast<QWidget*>(dfTara), static_cast<QWidget*>(dfCEP),
                             static_cast<QWidget*>(dfDDD1), static_cast<QWidget*>(dfFone1),
                             static_cast<QWidget*>(dfDDD2), static_cast<QWidget*>(dfFone2),
                             static_cast<QWidget*>(dfDDDFax), static_cast<QWidget*>(dfFax),
                             static_cast<QWidget*>(dfCGCCPF), static_cast<QWidget*>(edAlienadoDoc)})
        KeyFilter::install(digitos, kdv::controls::isDigitKey);
    for (kdv::controls::DBEdit* nome : {dfMae, dfPai})
        nome->setInputFilter(kdv::registers::FiltraNome);
    // textEdited comes only from the operator's typing, so the setText below does not call this
    // handler again and a name set by the program keeps its case. setText sends the cursor to the
    // end, hence the saved position: an "a" typed after "JO" in "JOO" leaves the cursor at 3, not
    // at 4.
    connect(edAlienadoNome, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int cursor = edAlienadoNome->cursorPosition();
        edAlienadoNome->setText(t.toUpper());
        edAlienadoNome->setCursorPosition(cursor);
    });

    // The plate: its exit, and a key in it while an untouched record waits in an empty plate.
    ExitCheck::install(dfPlaca, [this](QWidget*&) { return dfPlacaExit(); });
    // The filter runs before the plate takes the key, so modified() still describes the record as
    // it was before this key. A record with any other change is not cancelled, even while its
    // plate is empty.
    new AntesDaTecla(dfPlaca, [this] {
        if (editando(*QueryPri) && dfPlaca->text().trimmed().isEmpty() && !QueryPri->modified())
            QueryPri->cancel();
    });

    // confereDatas has rules for dfDtEmis and dfDtTransf only; for the other three dates it
    // returns true. The loop variable is captured by value because the handler outlives the loop.
    for (DBDateText* data : {dfDtEmis, dfDtTransf, dfValidadeRNTRC, dfDtExped, dfDtNasc})
        kdv::registers::tela::confereDataAoSair(
            data, [this, data](QWidget*&) { return confereDatas(data); });
    ExitCheck::install(dfAnoMod, [this](QWidget*&) { return confereDatas(dfAnoMod); });

    // The brand drives the models, the vehicle type the body types.
    connect(cbMarca, &kdv::controls::DBLookupComboBox::keyValueChanged, this, [this] {
        // The models are reopened only while the vehicle is being edited or inserted, whereas the
        // body types below follow every change of the list's key.
        if (editando(*QueryPri))
            reabreModelos();
    });
    connect(cbTipoVeic, &kdv::controls::DBLookupComboBox::keyValueChanged, this,
            [this] { reabreCarrocerias(); });

    // The tracker page.
    connect(QueryPri, &DataSet::dataChanged, this, [this](kdv::data::Field* f) {
        // The field may be null, which matches neither name. The first company needs
        // empresaAlterada because it also decides the embedded-intelligence flags; the second only
        // opens or closes its tracker number.
        if (f && f->fieldName().compare(QLatin1String("cdEmpRastrea"), Qt::CaseInsensitive) == 0)
            empresaAlterada();
        else if (f &&
                 f->fieldName().compare(QLatin1String("cdEmpRastrea2"), Qt::CaseInsensitive) == 0)
            ajustaRastreador();
    });
    for (auto* lista : {cbEmpRastr, cbEmpRastr2})
        ExitCheck::install(lista, [this, lista](QWidget*&) {
            // Leaving either company list puts the vehicle into edit, even with nothing chosen.
            // The security levels are reopened for the first company alone, and only when it has a
            // value. The exit itself is never refused.
            QueryPri->edit();
            if (lista == cbEmpRastr && !lista->keyValue().isNull())
                reabreNiveis();
            return true;
        });
    connect(pbLimpaEmpRastr, &QPushButton::clicked, this, [this] { limpaEmpresa(1); });
    connect(pbLimpaEmpRastr2, &QPushButton::clicked, this, [this] { limpaEmpresa(2); });

    // The owner.
    ExitCheck::install(dfCGCCPF, [this](QWidget*&) { return dfCGCCPFExit(); });
    // Leads to TfrmCadVeic::eventFilter, which takes the mask off on entry; the exit check above
    // puts it back through mascaraDocumento.
    dfCGCCPF->installEventFilter(this);
    // Either list starts the same fill, and preencheDDDs reads the city from qProp. The city
    // chosen in cbNaturalidade is stored in qPFProp and is therefore not the one used for the area
    // codes.
    for (auto* cidade : {cbCidadeProp, cbNaturalidade})
        connect(cidade, &kdv::controls::DBLookupComboBox::keyValueChanged, this,
                [this] { preencheDDDs(); });
    ExitCheck::install(dfEmail, [this](QWidget*&) {
        // While a new vehicle is inserted, leaving the e-mail goes straight on to the accessories,
        // past the remaining fields of the owner page. An existing vehicle keeps the normal tab
        // order.
        if (QueryPri->state() == DataSetState::Insert) {
            mostraPagina(tbAcessorios);
            kdv::controls::FocaControle(scAcessorios->pbAdiciona());
        }
        return true;
    });
    connect(pg, &QTabWidget::currentChanged, this, [this] {
        if (pg->currentWidget() != tbProprietario)
            return;
        // The customer lock is worked out anew on each entry to the owner page, as the document
        // may have changed while another page was shown.
        BloqueiaNomeCliente(dfCGCCPF->text().trimmed());
        if (edAlienadoDoc->text().trimmed().isEmpty()) {
            edAlienadoDoc->clear();
            edAlienadoNome->clear();
        }
    });

    // The alienator.
    connect(edAlienadoDoc, &QLineEdit::textChanged, this, [this] { alienadoAlterado(); });
    // The exit is always allowed here; for a wrong CPF saiAlienadoDoc brings the focus back
    // afterwards.
    ExitCheck::install(edAlienadoDoc, [this](QWidget*&) {
        saiAlienadoDoc();
        return true;
    });
    ExitCheck::install(edAlienadoNome, [this](QWidget*&) {
        // edit() comes first because copiaAlienado does nothing outside edit or insert. It copies
        // both edits, so leaving the name also carries the document into the vehicle.
        if (QueryPri->isActive()) {
            QueryPri->edit();
            copiaAlienado();
        }
        return true;
    });
}

// Without a mask the operator can type either 11 or 14 digits; the mask returns only once
// dfCGCCPFExit has accepted the document. All events go on to the base class, so its own filtering
// keeps working.
bool TfrmCadVeic::eventFilter(QObject* watched, QEvent* event) {
    // Entering the owner document shows it without its mask.
    if (watched == dfCGCCPF && event->type() == QEvent::FocusIn)
        dfCGCCPF->setEditMask(QString());
    return TfrmCadBaseM1::eventFilter(watched, event);
}

// The dates against the server's time and each other, and the model year.
bool TfrmCadVeic::confereDatas(QWidget* campo) {
    // The server's clock is used, so a wrong date on the workstation does not change the result.
    // Blank or invalid dates skip the comparisons, and false refuses the exit of the field being
    // left.
    const QDateTime agora = kdv::DataHoraServidor();
    const QDateTime emissao = dfDtEmis->typedDate();
    const QDateTime transferencia = dfDtTransf->typedDate();
    if (campo == dfDtEmis) {
        if (emissao.isValid() && emissao > agora) {
            atencao(
                QStringLiteral("A Data de Emissão do Licenciamento não pode ser posterior à "
                               "data atual. Por favor, corrija!"));
            return false;
        }
        // The same order is checked again from the transfer date's side, because either date may
        // be typed last. With an issue on 10 March and a transfer on 5 March, leaving either field
        // is refused; equal dates pass.
        if (emissao.isValid() && transferencia.isValid() && transferencia < emissao) {
            atencao(
                QStringLiteral("A Data de Emissão do Licenciamento não pode ser posterior à "
                               "sua data de Transferência. Por favor, corrija!"));
            return false;
        }
    } else if (campo == dfDtTransf) {
        if (transferencia.isValid() && transferencia > agora) {
            atencao(
                QStringLiteral("A Data de Transferência não pode ser posterior à data atual. "
                               "Por favor, corrija!"));
            return false;
        }
        if (emissao.isValid() && transferencia.isValid() && emissao > transferencia) {
            atencao(
                QStringLiteral("A Data de Transferência do Licenciamento não pode ser "
                               "anterior à sua data de Emissão. Por favor, corrija!"));
            return false;
        }
    } else if (campo == dfAnoMod) {
        // toInt gives 0 for a blank year. A blank model year therefore passes, and so does any
        // model year while the year of manufacture is blank. With manufacture in 2020, the model
        // year 2019 is refused and 2020 or 2021 is accepted.
        const int modelo = dfAnoMod->text().trimmed().toInt();
        const int fabricacao = dfAnoFab->text().trimmed().toInt();
        if (modelo > 0 && modelo < fabricacao) {
            atencao(
                QStringLiteral("O Ano Modelo não pode ser anterior ao Ano de Fabricação. Por "
                               "favor, corrija!"));
            return false;
        }
    }
    return true;
}

// The tracker numbers are open only with their company; the embedded-intelligence boxes only
// for the company whose units carry it.
void TfrmCadVeic::ajustaRastreador() {
    // The company is tested for null before its number is read, since a null would turn into 0 and
    // be compared as a company code. The second company has no influence on the two boxes.
    const QVariant empresa = valor(*QueryPri, "cdEmpRastrea");
    dfRastreador->setEnabled(!empresa.isNull());
    dfRastreador2->setEnabled(!valor(*QueryPri, "cdEmpRastrea2").isNull());
    const bool inteligencia =
        !empresa.isNull() && kdv::tech::EhTecnologia(empresa.toInt(), kdv::tech::Tecnologia::Jabur);
    ckPermiteIE->setEnabled(inteligencia);
    ckPossuiIE->setEnabled(inteligencia);
}

// The controls are adjusted before the guard, so they follow the company even when a record is
// merely shown; the flags are written only in edit or insert. Without a company both become 0. For
// the company whose boxes are open they stay as the operator left them, and for another company
// both become 1.
void TfrmCadVeic::empresaAlterada() {
    ajustaRastreador();
    const QVariant empresa = valor(*QueryPri, "cdEmpRastrea");
    if (!editando(*QueryPri) ||
        (!empresa.isNull() &&
         kdv::tech::EhTecnologia(empresa.toInt(), kdv::tech::Tecnologia::Jabur)))
        return;
    const int flag = empresa.isNull() ? 0 : 1;
    QueryPri->fieldByName(QStringLiteral("flPermiteIE")).setValue(flag);
    QueryPri->fieldByName(QStringLiteral("flPossuiIE")).setValue(flag);
}

// Company and tracker number are cleared together, so no number stays behind without its company.
// For 1 the fields are cdEmpRastrea and cdEnderRastr; for 2 the same names end in "2".
void TfrmCadVeic::limpaEmpresa(int qual) {
    QueryPri->edit();
    const QString sufixo = qual == 1 ? QString() : QStringLiteral("2");
    QueryPri->fieldByName(QStringLiteral("cdEmpRastrea") + sufixo).clear();
    QueryPri->fieldByName(QStringLiteral("cdEnderRastr") + sufixo).clear();
}

// --- the owner

bool TfrmCadVeic::dfCGCCPFExit() {
    // An empty document passes. Eleven characters are tested as a CPF and every other length as a
    // CNPJ. A refused document returns before the search, so the owner shown is not replaced and
    // the field stays unmasked.
    const QString documento = dfCGCCPF->maskedValue().trimmed();
    if (!documento.isEmpty()) {
        const bool valido =
            documento.size() == 11 ? kdv::ValidaCPF(documento) : kdv::ValidaCNPJ(documento);
        if (!valido)
            return false;
        // Only a changed document is searched; passing through the field again would otherwise
        // load the owner anew.
        if (documento != documentoCarregado_)
            LocalizaProprietario(documento);
    }
    // Both steps come after the search, because it may have replaced the owner in qProp, from
    // which mascaraDocumento reads the document.
    BloqueiaNomeCliente(documento);
    mascaraDocumento();
    return true;
}

// A vehicle without a positive code is passed on as -1. A search that fails is handled like one
// without rows and leads to a new owner.
void TfrmCadVeic::LocalizaProprietario(const QString& documento) {
    DataSet busca(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    const bool achou =
        kdv::SelectSQL(busca, kCadastroPorDocumento, {{QStringLiteral("documento"), documento}}) &&
        !busca.isEmpty();
    if (achou) {
        // The person or firm found becomes the owner, with its lists.
        const int codigo = int(busca.field(0)->asInteger());
        CarregaDadosVeiculo(codigoVeiculo() > 0 ? codigoVeiculo() : -1, codigo);
        Pendencias->atualiza();
        return;
    }
    // A new owner holding the document.
    CarregaDadosVeiculo(codigoVeiculo() > 0 ? codigoVeiculo() : -1, -111);
    // The insert must follow the load, which sets up the owner's data. Noting the document keeps
    // dfCGCCPFExit from searching again when the field is left unchanged.
    qProp->insert();
    qProp->fieldByName(QStringLiteral("nrCGCCPF")).setValue(documento);
    documentoCarregado_ = documento;
    Pendencias->atualiza();
}

// Decides by document, while regraDoCliente decides by owner code; both set the read-only state of
// dfNomeProp, so the later call wins. A blank document opens the name without a query.
void TfrmCadVeic::BloqueiaNomeCliente(const QString& documento) {
    bool cliente = false;
    if (!documento.trimmed().isEmpty())
        cliente = contagem(*qContagem, kClientePorDocumento,
                           {{QStringLiteral("documento"), documento.trimmed()}}) > 0;
    somenteLeitura(dfNomeProp, cliente);
    QPalette cores = dfNomeProp->palette();
    cores.setColor(QPalette::Base, cliente ? QColor(200, 200, 200) : QColor(Qt::white));
    dfNomeProp->setPalette(cores);
}

// The mask follows the document's length; the PF group is open only for a CPF.
void TfrmCadVeic::mascaraDocumento() {
    // The length comes from the stored field, not from the text shown, which may contain the
    // points and the dash. The group also stays open while there is no document yet.
    const QString documento = valor(*qProp, "nrCGCCPF").toString().trimmed();
    const bool cpf = documento.size() == 11;
    const QString mascara = documento.isEmpty() ? QString() : cpf ? kMascaraCPF : kMascaraCNPJ;
    // Setting a mask parses it anew and lays the text out again: only when it changes.
    if (dfCGCCPF->editMask() != mascara)
        dfCGCCPF->setEditMask(mascara);
    gbPerfil->setEnabled(documento.isEmpty() || cpf);
    if (cpf)
        regraDoClientePF();
}

// Keeps the last answer, because regraDoCliente and regraDoClientePF ask about the same owner. The
// count runs again only when the code or the fields version of qProp changes; c is a reference, so
// the assignment updates the member.
bool TfrmCadVeic::donoCliente(int codigo) {
    ClienteDoDono& c = clienteDoDono_;
    if (c.leitura != qProp->fieldsVersion() || c.codigo != codigo) {
        c = {qProp->fieldsVersion(), codigo,
             contagem(*qContagem, kClientePorCodigo, {{QStringLiteral("codigo"), codigo}}) > 0};
    }
    return c.cliente;
}

// A customer's own data are kept by the customer register: shown here read-only.
void TfrmCadVeic::regraDoCliente() {
    // Code 0 means no owner, and an owner without a name is left open for typing. The tests stand
    // in this order so that donoCliente queries only when both are present.
    const int codigo = codigoProprietario();
    const bool nome = !valor(*qProp, "dsNome").toString().trimmed().isEmpty();
    const bool cliente = codigo != 0 && nome && donoCliente(codigo);
    for (QWidget* w : {static_cast<QWidget*>(dfNomeProp), static_cast<QWidget*>(dfRua),
                       static_cast<QWidget*>(dfNrRua), static_cast<QWidget*>(dfComplRua),
                       static_cast<QWidget*>(dfBairro), static_cast<QWidget*>(dfCEP),
                       static_cast<QWidget*>(cbCidadeProp), static_cast<QWidget*>(dfDDD1),
                       static_cast<QWidget*>(dfFone1), static_cast<QWidget*>(dfDDD2),
                       static_cast<QWidget*>(dfFone2), static_cast<QWidget*>(dfDDDFax),
                       static_cast<QWidget*>(dfFax), static_cast<QWidget*>(dfEmail)})
        somenteLeitura(w, cliente);
    // The owner shown becomes the vehicle's.
    if (codigo != 0 && QueryPri->isActive() && QueryPri->rowCount() > 0 &&
        valor(*QueryPri, "cdPropVeic").toInt() != codigo) {
        // Reached only when the codes differ, so showing a vehicle with its own owner does not put
        // it into edit. A vehicle with no owner counts as 0 and takes the code shown.
        QueryPri->edit();
        QueryPri->fieldByName(QStringLiteral("cdPropVeic")).setValue(codigo);
    }
}

// Called by mascaraDocumento for an 11-character document only. Unlike regraDoCliente it does not
// ask for a name.
void TfrmCadVeic::regraDoClientePF() {
    const int codigo = codigoProprietario();
    const bool cliente = codigo != 0 && donoCliente(codigo);
    for (QWidget* w : {static_cast<QWidget*>(dfDtNasc), static_cast<QWidget*>(cbNaturalidade),
                       static_cast<QWidget*>(dfRG), static_cast<QWidget*>(cbOrgaoEmissor),
                       static_cast<QWidget*>(dfDtExped), static_cast<QWidget*>(dfMae),
                       static_cast<QWidget*>(dfPai)})
        somenteLeitura(w, cliente);
}

// The owner's city's area code goes into each empty DDD of the owner.
void TfrmCadVeic::preencheDDDs() {
    // Column 0 of qCidade is compared with the owner's city and column 2 supplies the area code,
    // so that query's column order matters. With no city, a closed list or no match, ddd stays
    // null and the owner is not put into edit.
    const QVariant cidade = valor(*qProp, "CdCid");
    QVariant ddd;
    for (int r = 0; !cidade.isNull() && qCidade->isActive() && r < qCidade->rowCount(); ++r)
        if (qCidade->valueAt(r, 0) == cidade)
            ddd = qCidade->valueAt(r, 2);
    if (ddd.isNull() || ddd.toString().trimmed().isEmpty())
        return;
    qProp->edit();
    for (const char* campo : {"nrddd1", "nrddd2", "nrdddfax"}) {
        kdv::data::Field& f = qProp->fieldByName(QLatin1String(campo));
        // An area code already typed is kept. With 11 in nrddd1, a blank nrddd2 and a city of area
        // 21, only nrddd2 becomes 21.
        if (f.asString().trimmed().isEmpty())
            f.setValue(ddd);
    }
}

// --- the alienator

// The name is open while a document is typed; without one it is cleared.
void TfrmCadVeic::alienadoAlterado() {
    // textChanged also fires when the program sets the text, so the name opens or closes in the
    // same way for a document filled in by code.
    const bool documento = !edAlienadoDoc->text().trimmed().isEmpty();
    edAlienadoNome->setEnabled(documento);
    if (!documento)
        edAlienadoNome->clear();
}

// The trimmed edits go into the vehicle (blank as NULL) while it is edited or inserted.
void TfrmCadVeic::copiaAlienado() {
    if (!editando(*QueryPri))
        return;
    for (const auto& [campo, edit] : {std::pair{"nrCGCCPFAlienado", edAlienadoDoc},
                                      std::pair{"dsNomeAlienado", edAlienadoNome}}) {
        const QString v = edit->text().trimmed();
        const QVariant novo = v.isEmpty() ? QVariant() : QVariant(v);
        kdv::data::Field& f = QueryPri->fieldByName(QLatin1String(campo));
        // Writing only a real difference keeps an untouched record unmodified, which the key
        // filter on the plate relies on.
        if (f.value() != novo)
            f.setValue(novo);
    }
}

void TfrmCadVeic::saiAlienadoDoc() {
    const QString documento = edAlienadoDoc->text().trimmed();
    if (documento.isEmpty()) {
        edAlienadoNome->clear();
        return;
    }
    // A wrong CPF keeps the focus (its message shown); the look-up still runs.
    if (documento.size() == 11 && !kdv::ValidaCPF(documento))
        QMetaObject::invokeMethod(
            this, [this] { kdv::controls::FocaControle(edAlienadoDoc); }, Qt::QueuedConnection);
    // The first row found supplies the name from its second column. A vehicle already stored goes
    // into edit so that it can take the alienator; when nothing is found the name is cleared, so
    // the one of an earlier document does not remain.
    DataSet busca(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    if (kdv::SelectSQL(busca, kCadastroPorDocumento, {{QStringLiteral("documento"), documento}}) &&
        !busca.isEmpty()) {
        edAlienadoDoc->setText(documento);
        edAlienadoNome->setText(busca.field(1)->asString().trimmed());
        if (codigoVeiculo() > 0)
            QueryPri->edit();
    } else {
        edAlienadoNome->clear();
    }
    // With no vehicle at hand there is no record to receive the alienator, so a new one is begun
    // as if by the New button.
    if (!editando(*QueryPri) && codigoVeiculo() <= 0)
        pbNovoClick();
}
