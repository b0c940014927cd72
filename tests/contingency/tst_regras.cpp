// The contingency rule window as the customer window's "Contingência" button opens it: made by
// class name with the customer and module, Inicializa invoked; scripted boxes, offscreen.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <utility>

#include "contingency/ColunasRegra.h"
#include "contingency/DireitosRegra.h"
#include "contingency/ListasRegra.h"
#include "contingency/RegistraJanelas.h"
#include "contingency/UCadContingNew.h"
#include "core/lib/Parametros.h"
#include "core/lib/UDireitosAcesso.h"
#include "db/DemoInstallation.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/StringGrid.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/forms/MdiHost.h"
#include "platform/forms/PublishedFields.h"
#include "platform/forms/WindowRegistry.h"
#include "tests/contingency/AmbienteRegra.h"
#include "tests/contingency/CaixasRegra.h"
#include "tests/support/Foto.h"
#include "tests/support/FreshDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempInstallation.h"

using kdv::contingency::Direito;
using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;

namespace {

QStringList codigos(const char* prefixo, std::initializer_list<int> itens) {
    QStringList c;
    for (int i : itens)
        c << QLatin1String(prefixo) + QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
    return c;
}

// Every code of the window under module 20.
QStringList todos20() {
    QStringList c;
    for (int i = 1; i <= 32; ++i)
        c << QStringLiteral("200004%1").arg(i, 3, 10, QLatin1Char('0'));
    return c;
}

// A list part answering to the move, the rule choice and navigation that notes the rule of each
// read.
class ParteContada : public kdv::contingency::ParteListaRegra {
public:
    static QList<int>& lidas() {
        static QList<int> l;
        return l;
    }
    static void registra() {
        static bool feito = false;
        if (std::exchange(feito, true))
            return;
        using kdv::contingency::Momento;
        kdv::contingency::registraParteLista(
            {.ordem = 99,
             .momentos = Momento::Movimento | Momento::EscolhaRegra | Momento::Navegacao,
             .fabrica = [] { return std::make_unique<ParteContada>(); }});
    }
    void carrega(TfrmCadContingencia&, int cd) override { lidas() << cd; }
    void habilita(TfrmCadContingencia&, const kdv::contingency::DireitosRegra&, bool) override {}
    void reinicia(TfrmCadContingencia&) override {}
};

// The operator's click on a check box's indicator (a box laid out wide is clickable only on its
// indicator and text).
void clica(QAbstractButton* caixa) {
    QTest::mouseClick(caixa, Qt::LeftButton, {}, QPoint(4, caixa->height() / 2));
}

void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

}  // namespace

class TestRegras : public QObject {
    Q_OBJECT

    std::unique_ptr<kdv::test::TempInstallation> inst_;
    std::unique_ptr<kdv::test::FreshDatabase> db_;
    std::unique_ptr<kdv::test::ScriptedMessages> caixas_;
    std::unique_ptr<QMdiArea> area_;

    void exec(const QString& sql) const { db_->exec(sql); }

    // Rules 11 and 12 use route 1: their stretch tabs open.
    void rotaNasDuasRegras() const {
        exec(QStringLiteral("INSERT INTO rota (cdRota, dsRota) VALUES (1, 'ROTA')"));
        exec(
            QStringLiteral("INSERT INTO RotaGerRiscoCli (cdGerRiscoCli, cdRota) VALUES (11, 1), "
                           "(12, 1)"));
    }

    void regra(int cd, int cli, const char* data, const char* nome, int situacao,
               const QString& extras = {}, const QString& valores = {}) const {
        exec(QStringLiteral("INSERT INTO GerRiscoCli (cdGerRiscoCli, CdCli, dtVigencia, "
                            "dsNomeRegra, flSituacao, vlIni, vlFim%1) VALUES (%2, %3, "
                            "'%4 00:00:00.000', '%5', %6, 0, 1000%7)")
                 .arg(extras.isEmpty() ? QString() : QStringLiteral(", ") + extras)
                 .arg(cd)
                 .arg(cli)
                 .arg(QLatin1String(data), QLatin1String(nome))
                 .arg(situacao)
                 .arg(valores.isEmpty() ? QString() : QStringLiteral(", ") + valores));
    }

    TfrmCadContingencia* abre(int cdCli, int modulo = 20) {
        kdv::forms::Form* w =
            kdv::forms::WindowRegistry::create(QStringLiteral("TfrmCadContingencia"), nullptr);
        if (!w)
            return nullptr;
        kdv::forms::setWindowField(w, "CdCliente", cdCli);
        kdv::forms::setWindowField(w, "CodModulo", modulo);
        kdv::forms::callInicializa(w);
        settle();
        return qobject_cast<TfrmCadContingencia*>(w);
    }

    static QStringList nomes(TfrmCadContingencia* w) {
        QStringList n;
        const int c = w->QueryPri->fieldByName(QStringLiteral("dsNomeRegra")).index();
        for (int r = 0; r < w->QueryPri->rowCount(); ++r)
            n << w->QueryPri->valueAt(r, c).toString();
        return n;
    }

    static QCheckBox* caixa(TfrmCadContingencia* w, const char* coluna) {
        return qobject_cast<QCheckBox*>(w->controle(QLatin1String(coluna)));
    }

    void confereCaixas() {
        QCOMPARE(caixas_->unexpected(), QStringList());
        QCOMPARE(caixas_->pending(), 0);
    }

private slots:
    void init() {
        inst_ = std::make_unique<kdv::test::TempInstallation>();
        db_ = std::make_unique<kdv::test::FreshDatabase>();
        kdv::Parametros().setValue(QStringLiteral("CODUSR"), QStringLiteral("7"));
        kdv::Parametros().setValue(QStringLiteral("NOMEUSR"), QStringLiteral("OPERADOR"));
        kdv::ListaDireitosAcesso() = todos20();
        kdv::contingency::registraJanelas();
        caixas_ = std::make_unique<kdv::test::CaixasConhecidas>(kdv::test::caixas_regra::lista());
        area_ = std::make_unique<QMdiArea>();
        area_->resize(1200, 900);
        area_->show();
        kdv::forms::MdiHost::attach(area_.get());

        exec(QStringLiteral(
            "INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome) VALUES "
            "(101, 'J', '11222333000181', 'BOA MESA'), (102, 'J', '22333444000190', "
            "'HORIZONTE'), (103, 'J', '33444555000102', 'NOVA ERA'), (104, 'F', '12345678909', "
            "'PESSOA QUE NAO E CLIENTE')"));
        exec(
            QStringLiteral("INSERT INTO CLIENTE (cdCli, flsituacao) VALUES (101, 1), (102, 1), "
                           "(103, 1)"));
        exec(
            QStringLiteral("INSERT INTO TipoRastreamento (cdTpRastreamento, "
                           "dsTpRastreamento, flativo) VALUES (1, 'COM ESCOLTA', 1), "
                           "(2, 'SIMPLES', 1), (3, 'DESATIVADO', 0)"));
        exec(
            QStringLiteral("INSERT INTO OperaRastreamento (cdOpRastr, dsRastreamento) VALUES "
                           "(1, 'EMBARQUE PADRAO')"));
        // Customer 101: one validity date, two active rules and an inactive one.
        regra(11, 101, "2026-03-01", "BETA", 1);
        regra(12, 101, "2026-03-01", "ALFA", 1);
        regra(13, 101, "2026-03-01", "GAMA", 0);
        // Customer 102: two dates.
        regra(21, 102, "2026-01-01", "JANEIRO", 1);
        regra(22, 102, "2026-02-01", "FEVEREIRO", 1);
    }

    void cleanup() {
        area_.reset();
        settle();
        caixas_.reset();
        db_.reset();
        inst_.reset();
    }

    // The table of columns names exactly the columns of the table, and its statements write
    // the written and carried columns while the read-only ones keep what another writer put.
    void colunasContraEsquema() {
        QSet<QString> esquema;
        for (const QVariantList& r : db_->rows(QStringLiteral("SELECT * FROM GerRiscoCli")))
            Q_UNUSED(r);
        kdv::data::DataSet q(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
        q.open(QStringLiteral("SELECT * FROM GerRiscoCli WHERE cdGerRiscoCli = 0"));
        for (const QString& n : q.fieldNames())
            esquema << n.toLower();
        QSet<QString> tabela;
        for (const auto& c : kdv::contingency::colunasRegra())
            tabela << QString::fromLatin1(c.nome).toLower();
        QCOMPARE(tabela, esquema);

        regra(30, 101, "2026-03-01", "ANTIGA", 1,
              QStringLiteral("dsNaoGerarAlertas, flValidaANTT, fltipoequip"),
              QStringLiteral("'|5|7|', 1, 'SATELITAL'"));
        auto* w = abre(101);
        QVERIFY(w->QueryPri->locate({QStringLiteral("cdGerRiscoCli")}, {30}));
        w->QueryPri->edit();
        w->QueryPri->fieldByName(QStringLiteral("dsNomeRegra")).setValue(QStringLiteral("NOVA"));
        w->QueryPri->fieldByName(QStringLiteral("dsNaoGerarAlertas")).setValue(QStringLiteral("X"));
        w->QueryPri->fieldByName(QStringLiteral("flValidaANTT")).setValue(0);
        w->QueryPri->post();
        w->QueryPri->applyUpdates();
        QCOMPARE(db_->rows(QStringLiteral("SELECT dsNomeRegra, dsNaoGerarAlertas, flValidaANTT, "
                                          "fltipoequip FROM GerRiscoCli WHERE cdGerRiscoCli = "
                                          "30")),
                 (QList<QVariantList>{{QStringLiteral("NOVA"), QStringLiteral("|5|7|"), 1,
                                       QStringLiteral("SATELITAL")}}));

        // A new rule: the customer, the date and the defaults of a new rule, and the first
        // post's default for a still-null column.
        w->QueryPri->insert();
        w->QueryPri->fieldByName(QStringLiteral("cdGerRiscoCli")).setValue(31);
        w->QueryPri->post();

        w->QueryPri->applyUpdates();
        QVariantList nova =
            db_->rows(QStringLiteral("SELECT CdCli, dtVigencia, dsNomeRegra, flSituacao, "
                                     "flCadMot, flAlertaParada, flValidaTpRastr, "
                                     "flRevisaRegraAE, flViagemLogistica FROM GerRiscoCli "
                                     "WHERE cdGerRiscoCli = 31"))
                .value(0);
        QVERIFY(nova.takeLast().isNull());  // no default
        QCOMPARE(nova, (QVariantList{101, QDateTime(QDate(2026, 3, 1), QTime(0, 0)),
                                     QStringLiteral("REGRA"), 1, 0, 1, 0, 0}));
        caixas_->answerAllWithDefault(true);
    }

    // The module's rights: 20 and 30 look their codes up, 30 keeping the speed-limit codes of
    // the "300004" group; any other module shows no save, governs nothing and cannot delete.
    // The rule query's states: "Duplicar" and the default button follow it, and editing or
    // inserting marks the window as changed.
    void estadosDaRegra_data() {
        QTest::addColumn<QString>("estado");
        QTest::addColumn<bool>("duplicar");
        QTest::addColumn<bool>("salvarPadrao");
        QTest::newRow("consulta") << "consulta" << true << false;
        QTest::newRow("edição") << "edicao" << false << true;
        QTest::newRow("inclusão") << "inclusao" << false << true;
        QTest::newRow("edição cancelada") << "cancelada" << true << false;
    }
    void estadosDaRegra() {
        QFETCH(QString, estado);
        QFETCH(bool, duplicar);
        QFETCH(bool, salvarPadrao);
        auto* w = abre(101);
        QVERIFY(w);
        QVERIFY(w->QueryPri->locate({QStringLiteral("cdGerRiscoCli")}, {11}));
        if (estado == QLatin1String("inclusao")) {
            w->pbNovoClick();
        } else if (estado != QLatin1String("consulta")) {
            w->QueryPri->edit();
            if (estado == QLatin1String("cancelada"))
                w->QueryPri->cancel();
        }
        settle();
        QCOMPARE(w->QueryPri->state(),
                 estado == QLatin1String("inclusao") ? kdv::data::DataSetState::Insert
                 : estado == QLatin1String("edicao") ? kdv::data::DataSetState::Edit
                                                     : kdv::data::DataSetState::Browse);
        QCOMPARE(w->pbDuplicarRegras->isEnabled(), duplicar);
        QCOMPARE(w->defaultButton(), salvarPadrao ? w->pbSalva : w->pbPesquisa);
        if (salvarPadrao)
            QVERIFY(w->Modificado);
        confereCaixas();
    }

    void direitos_data() {
        QTest::addColumn<int>("modulo");
        QTest::addColumn<QStringList>("codigos");
        QTest::addColumn<bool>("salvar");
        QTest::addColumn<bool>("excluir");
        QTest::addColumn<bool>("servicos");
        QTest::addColumn<bool>("duplicar");
        QTest::addColumn<bool>("velocidade");
        QTest::newRow("20") << 20 << todos20() << true << true << true << true << true;
        QTest::newRow("30 com 300004027-029")
            << 30 << codigos("300084", {1, 2, 3, 4, 9, 24}) + codigos("300004", {27, 28, 29})
            << true << true << true << true << true;
        QTest::newRow("30 com 300084027-029")
            << 30 << codigos("300084", {1, 2, 3, 4, 9, 24, 27, 28, 29}) << true << true << true
            << true << false;
        QTest::newRow("20 só pesquisa")
            << 20 << codigos("200004", {4, 9, 24}) << false << false << false << true << false;
        QTest::newRow("outro módulo")
            << 99 << todos20() << false << false << false << false << false;
    }
    void direitos() {
        QFETCH(int, modulo);
        QFETCH(QStringList, codigos);
        kdv::ListaDireitosAcesso() = codigos;
        auto* w = abre(101, modulo);
        QVERIFY(w);
        QFETCH(bool, salvar);
        QFETCH(bool, excluir);
        QFETCH(bool, servicos);
        QFETCH(bool, duplicar);
        QFETCH(bool, velocidade);
        QCOMPARE(w->pbSalva->isVisibleTo(w), salvar);
        QCOMPARE(w->pbExclui->isEnabled(), excluir);
        QCOMPARE(w->conteudoAba(QStringLiteral("tsServicos"))->isEnabled(), servicos);
        QCOMPARE(w->pbDuplicarRegras->isVisibleTo(w), duplicar);
        QCOMPARE(w->Direitos[Direito::IncluirVelocidade], velocidade);
        QCOMPARE(w->Direitos[Direito::ExcluirVelocidade], velocidade);
        QCOMPARE(w->Direitos[Direito::SalvarVelocidade], velocidade);
        if (modulo == 99) {
            // The base's include, alter and search stay; the lists stay read-only.
            QVERIFY(w->PermiteIncluir && w->PermiteAlterar && w->PermitePesquisar);
            QVERIFY(!w->PermiteExcluir);
            QVERIFY(!w->conteudoAba(QStringLiteral("tsRota"))->isEnabled());
            QVERIFY(!w->cmbOperacaoCli->isEnabled());
            QVERIFY(!w->controle(QStringLiteral("flValidaCheckList"))->isEnabled());
        }
        confereCaixas();
    }

    // "&Novo" at start-up: shown by the include right, enabled only with include and alter; once
    // the operator chooses a date, the include right alone enables it. Customer 101's only date
    // is chosen by the start-up itself; customer 102 has two and waits for the operator.
    void novoPorDireitos_data() {
        QTest::addColumn<int>("cliente");
        QTest::addColumn<QStringList>("codigos");
        QTest::addColumn<bool>("visivel");
        QTest::addColumn<bool>("abertura");      // enabled after Inicializa
        QTest::addColumn<bool>("depoisDaData");  // enabled after the operator's date
        for (int cli : {101, 102}) {
            const QByteArray c = QByteArray::number(cli);
            QTest::newRow(c + " inclui e altera")
                << cli << codigos("200004", {1, 2, 4}) << true << true << true;
            QTest::newRow(c + " só inclui")
                << cli << codigos("200004", {1, 4}) << true << false << true;
            QTest::newRow(c + " só altera")
                << cli << codigos("200004", {2, 4}) << false << false << false;
            QTest::newRow(c + " nenhum")
                << cli << codigos("200004", {4}) << false << false << false;
        }
    }
    void novoPorDireitos() {
        QFETCH(int, cliente);
        QFETCH(QStringList, codigos);
        QFETCH(bool, visivel);
        QFETCH(bool, abertura);
        QFETCH(bool, depoisDaData);
        kdv::ListaDireitosAcesso() = codigos;
        auto* w = abre(cliente);
        QVERIFY(w);
        QCOMPARE(w->cmbData->currentIndex() >= 0, cliente == 101);
        QCOMPARE(w->pbNovo->isVisibleTo(w), visivel);
        QCOMPARE(w->pbNovo->isEnabled(), abertura);
        w->cmbData->setCurrentIndex(w->cmbData->count() - 1);
        w->cmbDataClick();
        settle();
        QCOMPARE(w->pbNovo->isVisibleTo(w), visivel);
        QCOMPARE(w->pbNovo->isEnabled(), depoisDaData);
        confereCaixas();
    }

    // The four base rights in every combination: search shows its button, include or alter
    // the save button and the controls that need the edit flag, any of search, alter and
    // include opens the date and customer combos, delete enables its button.
    void basePorDireitos_data() {
        QTest::addColumn<QList<int>>("direitos");
        for (int m = 0; m < 16; ++m) {
            QList<int> d;
            for (int i = 0; i < 4; ++i)
                if (m & (1 << i))
                    d << i + 1;
            QStringList nome;
            for (int i : d)
                nome << QString::number(i);
            QTest::newRow(qPrintable(d.isEmpty() ? QStringLiteral("nenhum") : nome.join(u'+')))
                << d;
        }
    }
    void basePorDireitos() {
        QFETCH(QList<int>, direitos);
        QStringList lista;
        for (int d : direitos)
            lista << QStringLiteral("20000400%1").arg(d);
        kdv::ListaDireitosAcesso() = lista;
        auto* w = abre(101);
        QVERIFY(w);
        const bool inclui = direitos.contains(1), altera = direitos.contains(2),
                   exclui = direitos.contains(3), pesquisa = direitos.contains(4);
        QCOMPARE(w->pbPesquisa->isVisibleTo(w), pesquisa);
        QCOMPARE(w->pbSalva->isVisibleTo(w), inclui || altera);
        QCOMPARE(w->cmbData->isEnabled(), pesquisa || altera || inclui);
        QCOMPARE(w->cmbCli->isEnabled(), pesquisa || altera || inclui);
        QCOMPARE(w->pbExclui->isEnabled(), exclui);
        // Opened with the date only under the edit flag (include or alter); their own state, as
        // their tabs follow rights of their own.
        for (QWidget* c : {static_cast<QWidget*>(w->cmbOperacaoCli),
                           static_cast<QWidget*>(w->cmbPermiteEnvioCMD)})
            QVERIFY2(!c->testAttribute(Qt::WA_ForceDisabled) == (inclui || altera),
                     qPrintable(c->objectName()));
        confereCaixas();
    }

    // Each right against its own code in either module, as the rights table gives them: granted
    // with that code and the edit flag, refused without the code.
    void codigosDosDireitos_data() {
        QTest::addColumn<int>("direito");
        QTest::addColumn<QString>("modulo20");
        QTest::addColumn<QString>("modulo30");
        const auto linha = [](Direito d, const char* m20, const char* m30) {
            QTest::newRow(m20) << int(d) << QString::fromLatin1(m20) << QString::fromLatin1(m30);
        };
        linha(Direito::Incluir, "200004001", "300084001");
        linha(Direito::Alterar, "200004002", "300084002");
        linha(Direito::Excluir, "200004003", "300084003");
        linha(Direito::Pesquisar, "200004004", "300084004");
        linha(Direito::Produtos, "200004006", "300084006");
        linha(Direito::Destinos, "200004007", "300084007");
        linha(Direito::AbaServicos, "200004009", "300084009");
        linha(Direito::AbaMonitoracao, "200004011", "300084011");
        linha(Direito::AbaRastreamento, "200004012", "300084012");
        linha(Direito::Rota, "200004013", "300084013");
        linha(Direito::Escolta, "200004014", "300084014");
        linha(Direito::Comboio, "200004015", "300084015");
        linha(Direito::Origens, "200004017", "300084017");
        linha(Direito::Transportadoras, "200004018", "300084018");
        linha(Direito::PPA, "200004019", "300084019");
        linha(Direito::ParametrosAdicionais, "200004020", "300084020");
        linha(Direito::AbasVelocidade, "200004021", "300084021");
        linha(Direito::AlertasDentroArea, "200004022", "300084022");
        linha(Direito::AlertasForaArea, "200004023", "300084023");
        linha(Direito::Duplicar, "200004024", "300084024");
        linha(Direito::IncluirVelocidade, "200004025", "300004027");
        linha(Direito::ExcluirVelocidade, "200004026", "300004028");
        linha(Direito::SalvarVelocidade, "200004027", "300004029");
        linha(Direito::TecnologiaSatelital, "200004028", "300084025");
        linha(Direito::TecnologiaGPRS, "200004029", "300084026");
        linha(Direito::GrupoComandos, "200004030", "300084030");
        linha(Direito::Embarcadores, "200004031", "300084031");
        linha(Direito::AlertasAE, "200004032", "300084032");
    }
    void codigosDosDireitos() {
        QFETCH(int, direito);
        QFETCH(QString, modulo20);
        QFETCH(QString, modulo30);
        const auto d = Direito(direito);
        for (const auto& [modulo, codigo] : {std::pair{20, modulo20}, std::pair{30, modulo30}}) {
            // The edit flag comes from include, or from alter when include is the one tested.
            const QString edicao = QStringLiteral("%1%2").arg(
                modulo == 20 ? "200004" : "300084", d == Direito::Incluir ? "002" : "001");
            kdv::ListaDireitosAcesso() = {edicao, codigo};
            QVERIFY2(kdv::contingency::leDireitos(modulo)[d], qPrintable(codigo));
            kdv::ListaDireitosAcesso() = {edicao};
            QVERIFY2(!kdv::contingency::leDireitos(modulo)[d], qPrintable(codigo));
        }
    }

    // A customer with one validity date gets it chosen and its first rule (by name) current,
    // among the active ones; one without rules is left to a new rule.
    void clienteDaAbertura() {
        auto* w = abre(101);
        QCOMPARE(w->cmbData->count(), 1);
        QCOMPARE(w->cmbData->currentText(), QStringLiteral("01/03/2026"));
        QCOMPARE(w->ModoTexto, QStringLiteral("ALT"));
        QCOMPARE(nomes(w), (QStringList{QStringLiteral("ALFA"), QStringLiteral("BETA")}));
        QCOMPARE(w->regraAtual(), 12);
        QCOMPARE(w->cmbRegrasDaVigencia->keyValue().toInt(), 12);
        QCOMPARE(w->dfCNPJ->text().remove(QRegularExpression(QStringLiteral("[^0-9]"))),
                 QStringLiteral("11222333000181"));
        QVERIFY(w->dfCNPJ->isReadOnly());
        QVERIFY(w->grpFiltroSituacao->isEnabled());

        auto* sem = abre(103);
        QCOMPARE(sem->cmbData->count(), 0);
        sem->cmbDataClick();
        QCOMPARE(sem->ModoTexto, QStringLiteral("INC"));
        QVERIFY(sem->QueryPri->isEmpty());

        // Two dates: none is chosen until the operator picks one.
        auto* duas = abre(102);
        QCOMPARE(duas->cmbData->count(), 2);
        QVERIFY(!duas->QueryPri->isActive() || duas->QueryPri->isEmpty());
        duas->cmbData->setCurrentIndex(1);
        emit duas->cmbData->activated(1);
        QCOMPARE(nomes(duas), QStringList{QStringLiteral("FEVEREIRO")});
        kdv::test::foto(*duas, QStringLiteral("contingencia_regra"));
        confereCaixas();
    }

    // The caller's customer from code 1 up is taken as given: customer 1 opens on its own date
    // and rule with the header fixed; 0 and -1 leave the choice to the header, among every
    // customer.
    void clientePeloCodigo_data() {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<bool>("dado");
        QTest::newRow("1") << 1 << true;
        QTest::newRow("0") << 0 << false;
        QTest::newRow("-1") << -1 << false;
    }
    void clientePeloCodigo() {
        QFETCH(int, codigo);
        QFETCH(bool, dado);
        exec(
            QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome) VALUES "
                           "(1, 'J', '44555666000181', 'PRIMEIRO')"));
        exec(QStringLiteral("INSERT INTO CLIENTE (cdCli, flsituacao) VALUES (1, 1)"));
        regra(31, 1, "2026-04-01", "UNICA", 1);
        auto* w = abre(codigo);
        QVERIFY(w);
        QCOMPARE(w->CdCliente, codigo);
        QCOMPARE(w->cmbCli->count(), dado ? 1 : 4);
        QCOMPARE(w->dfCNPJ->isReadOnly(), dado);
        QCOMPARE(w->grpFiltroSituacao->isEnabled(), dado);
        QCOMPARE(w->cmbData->count(), dado ? 1 : 0);
        QCOMPARE(w->regraAtual(), dado ? 31 : 0);
        if (dado) {
            QCOMPARE(w->cmbCli->currentText(), QStringLiteral("PRIMEIRO"));
            QCOMPARE(w->cmbData->currentText(), QStringLiteral("01/04/2026"));
            QCOMPARE(w->dfCNPJ->text().remove(QRegularExpression(QStringLiteral("[^0-9]"))),
                     QStringLiteral("44555666000181"));
        }
        confereCaixas();
    }

    // Without a customer the header chooses it: by name, or by CNPJ typed and left.
    void escolhaDoCliente() {
        auto* w = abre(0);
        QVERIFY(w->cmbCli->isEnabled());
        QCOMPARE(w->cmbCli->count(), 3);  // customers only, by name
        QCOMPARE(w->cmbCli->itemText(0), QStringLiteral("BOA MESA"));
        QVERIFY(!w->grpFiltroSituacao->isEnabled());

        w->dfCNPJ->setFocus();
        QTest::keyClicks(w->dfCNPJ, QStringLiteral("22333444000190"));
        emit w->dfCNPJ->editingFinished();
        QCOMPARE(w->CdCliente, 102);
        QCOMPARE(w->cmbCli->currentText(), QStringLiteral("HORIZONTE"));
        QCOMPARE(w->cmbData->count(), 2);

        caixas_->answer(MsgButton::Ok, QStringLiteral("Cliente não Localizado"));
        w->dfCNPJ->clear();
        QTest::keyClicks(w->dfCNPJ, QStringLiteral("99999999000199"));
        emit w->dfCNPJ->editingFinished();
        QCOMPARE(caixas_->shown().last().icon, MsgIcon::Information);
        QCOMPARE(w->cmbData->count(), 0);

        const int i = w->cmbCli->findText(QStringLiteral("BOA MESA"));
        w->cmbCli->setCurrentIndex(i);
        emit w->cmbCli->activated(i);
        QCOMPARE(w->CdCliente, 101);
        QCOMPARE(w->regraAtual(), 12);
        QVERIFY(w->grpFiltroSituacao->isEnabled());

        // A code given that is no person leaves the choice to the header, among all customers.
        auto* outro = abre(999);
        QCOMPARE(outro->CdCliente, 0);
        QVERIFY(outro->cmbCli->isEnabled());
        QVERIFY(outro->dfCNPJ->isEnabled());
        QCOMPARE(outro->cmbCli->count(), 3);
        QVERIFY(outro->cmbCli->currentText().isEmpty());
        confereCaixas();
    }

    // Choosing one customer after another by name: each shows its own CNPJ and only its own
    // dates, the date combo taking the focus; a CNPJ not found leaves the lists off and the
    // focus on the customer.
    void clientesUmAposOutro() {
        auto* w = abre(0);
        const auto escolhe = [w](const char* nome) {
            const int i = w->cmbCli->findText(QLatin1String(nome));
            w->cmbCli->setCurrentIndex(i);
            emit w->cmbCli->activated(i);
            settle();
        };
        const auto focado = [w](QWidget* c) {
            QWidget* f = w->focusWidget();
            return f && (f == c || c->isAncestorOf(f));
        };
        const auto cnpj = [w] {
            return w->dfCNPJ->text().remove(QRegularExpression(QStringLiteral("[^0-9]")));
        };
        escolhe("BOA MESA");
        QCOMPARE(w->CdCliente, 101);
        QCOMPARE(cnpj(), QStringLiteral("11222333000181"));
        QCOMPARE(w->cmbData->count(), 1);
        QVERIFY(focado(w->cmbData));
        QVERIFY(w->conteudoAba(QStringLiteral("tsServicos"))->isEnabled());
        escolhe("HORIZONTE");
        QCOMPARE(w->CdCliente, 102);
        QCOMPARE(cnpj(), QStringLiteral("22333444000190"));
        QCOMPARE(w->cmbData->count(), 2);
        QVERIFY(focado(w->cmbData));

        w->dfCNPJ->clear();
        QTest::keyClicks(w->dfCNPJ, QStringLiteral("99999999000199"));
        caixas_->answer(MsgButton::Ok, QStringLiteral("Cliente não Localizado"));
        emit w->dfCNPJ->editingFinished();
        confereCaixas();
        QCOMPARE(w->cmbData->count(), 0);
        QVERIFY(!w->conteudoAba(QStringLiteral("tsServicos"))->isEnabled());
        QVERIFY(focado(w->cmbCli));
    }

    // The situation boxes choose the filter; the rule on show stays current when still listed.
    void filtroSituacao_data() {
        QTest::addColumn<bool>("ativas");
        QTest::addColumn<bool>("inativas");
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<QStringList>("regras");
        QTest::newRow("ativas") << true << false << "1" << QStringList{"ALFA", "BETA"};
        QTest::newRow("ambas") << true << true << "1,0" << QStringList{"ALFA", "BETA", "GAMA"};
        QTest::newRow("inativas") << false << true << "0" << QStringList{"GAMA"};
        QTest::newRow("nenhuma") << false << false << "1" << QStringList{"ALFA", "BETA"};
    }
    void filtroSituacao() {
        QFETCH(bool, ativas);
        QFETCH(bool, inativas);
        auto* w = abre(101);
        QVERIFY(w->QueryPri->locate({QStringLiteral("cdGerRiscoCli")}, {11}));  // BETA
        // The operator ticks Inativas first, then unticks what the row leaves off.
        QTest::mouseClick(w->chkInativas, Qt::LeftButton);
        if (!inativas)
            QTest::mouseClick(w->chkInativas, Qt::LeftButton);
        if (!ativas)
            QTest::mouseClick(w->chkAtivas, Qt::LeftButton);
        QFETCH(QString, filtro);
        QFETCH(QStringList, regras);
        QCOMPARE(w->FiltroSituacao, filtro);
        QCOMPARE(nomes(w), regras);
        QCOMPARE(w->chkAtivas->isChecked(), ativas || !inativas);
        QCOMPARE(w->regraAtual(), nomes(w).contains(QStringLiteral("BETA")) ? 11 : 13);
        QVERIFY(w->updatesEnabled());
        confereCaixas();
    }

    // The window's messages: an unreadable date, a new rule chosen in the rules combo, a move
    // with "Operação Omnilink" ticked without its operation, and the close guard.
    void mensagens() {
        auto* w = abre(101);
        caixas_->answer(MsgButton::Ok, QStringLiteral("Data Inv?lida"));
        w->cmbData->lineEdit()->selectAll();
        QTest::keyClicks(w->cmbData->lineEdit(), QStringLiteral("31/02/2026"));
        QTest::keyClick(w->cmbData->lineEdit(), Qt::Key_Return);
        settle();
        QCOMPARE(caixas_->texts(), QStringList{QStringLiteral("Data Inv?lida")});
        QCOMPARE(caixas_->shown().last().icon, MsgIcon::Information);
        QCOMPARE(w->regraAtual(), 12);

        w->QueryPri->insert();
        caixas_->answer(
            MsgButton::Ok,
            QStringLiteral("A regra não possui um código identificador.\r\nVerifique!"));
        w->cmbRegrasDaVigenciaClick();
        w->QueryPri->cancel();

        // A rule stored with "Operação Omnilink" ticked and no operation.
        exec(
            QStringLiteral("UPDATE GerRiscoCli SET flRastr = 1, flOperaEmbarque = 1 WHERE "
                           "cdGerRiscoCli = 12"));
        w->cmbData->setCurrentIndex(0);
        emit w->cmbData->activated(0);
        QCOMPARE(w->regraAtual(), 12);
        QVERIFY(w->pbProximo->isEnabled());
        caixas_->answer(MsgButton::Ok, QStringLiteral("Favor informar o tipo de operação."));
        QTest::mouseClick(w->pbProximo, Qt::LeftButton);
        QCOMPARE(caixas_->shown().last().icon, MsgIcon::Warning);
        QCOMPARE(w->regraAtual(), 12);
        confereCaixas();
    }

    void fechamento_data() {
        QTest::addColumn<int>("resposta");
        QTest::newRow("sim") << int(MsgButton::Yes);
        QTest::newRow("não") << int(MsgButton::No);
    }
    void fechamento() {
        QFETCH(int, resposta);
        kdv::ListaDireitosAcesso() = codigos("200004", {4});
        QPointer<TfrmCadContingencia> w = abre(101);
        w->Modificado = true;  // a pending list move, say
        caixas_->answer(
            MsgButton(resposta),
            {.text = QStringLiteral("Há alterações pendentes, porem, você não tem permissão "
                                    "para gravá-las. Solicite ao responsável do seu setor "
                                    "para verificar suas permissões. Deseja mesmo fechar a "
                                    "tela?"),
             .icon = kdv::ui::MsgIcon::Question,
             .caption = QStringLiteral("Atenção!"),
             .buttons = MsgButton::Yes | MsgButton::No,
             .defaultButton = MsgButton::No});
        QTest::mouseClick(w->pbRetorna, Qt::LeftButton);
        settle();
        const kdv::test::ShownBox caixa = caixas_->shown().last();
        QCOMPARE(caixa.caption, QStringLiteral("Atenção!"));
        QCOMPARE(caixa.defaultButton, MsgButton::No);
        QCOMPARE(w.isNull() || w->isClosed(), resposta == int(MsgButton::Yes));
        confereCaixas();
    }

    // Closing without the guard: nothing pending closes at once whatever the rights; with the
    // include or the alter right alone the base's offer to save is asked instead.
    void fechamentoComDireito_data() {
        QTest::addColumn<QStringList>("direitos");
        QTest::addColumn<bool>("pendente");
        QTest::addColumn<MsgButton>("resposta");  // Ok: no box expected
        QTest::addColumn<bool>("fecha");
        QTest::newRow("nada pendente, sem direito")
            << codigos("200004", {4}) << false << MsgButton::Ok << true;
        QTest::newRow("incluir, cancela")
            << codigos("200004", {1, 4}) << true << MsgButton::Cancel << false;
        QTest::newRow("alterar, cancela")
            << codigos("200004", {2, 4}) << true << MsgButton::Cancel << false;
        QTest::newRow("alterar, não") << codigos("200004", {2, 4}) << true << MsgButton::No << true;
    }
    void fechamentoComDireito() {
        QFETCH(QStringList, direitos);
        QFETCH(bool, pendente);
        QFETCH(MsgButton, resposta);
        QFETCH(bool, fecha);
        kdv::ListaDireitosAcesso() = direitos;
        QPointer<TfrmCadContingencia> w = abre(101);
        w->Modificado = pendente;
        if (resposta != MsgButton::Ok)
            caixas_->answer(resposta, QStringLiteral("Deseja salvar as MODIFICAÇÕES efetuadas ?"));
        QTest::mouseClick(w->pbRetorna, Qt::LeftButton);
        settle();
        confereCaixas();
        QCOMPARE(caixas_->shown().size(), resposta == MsgButton::Ok ? 0 : 1);
        QCOMPARE(w.isNull() || w->isClosed(), fecha);
    }

    // The two technology combos show value + 1, the blank item for a null.
    void combosTecnologia_data() {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<int>("indice");
        QTest::newRow("nulo") << "NULL" << 0;
        QTest::newRow("0") << "0" << 1;
        QTest::newRow("1") << "1" << 2;
    }
    void combosTecnologia() {
        QFETCH(QString, valor);
        QFETCH(int, indice);
        regra(40, 103, "2026-05-01", "TECNOLOGIA", 1,
              QStringLiteral("flBloqueiaVeicPossuiIE, flPermiteEnvioCMD, flExigeVeicPossuiIE, "
                             "flRastr"),
              valor + QStringLiteral(", ") + valor + QStringLiteral(", 1, 1"));
        auto* w = abre(103);
        QCOMPARE(w->cmbBloqueiaVeicPossuiIE->currentIndex(), indice);
        QCOMPARE(w->cmbPermiteEnvioCMD->currentIndex(), indice);
        QVERIFY(w->cmbBloqueiaVeicPossuiIE->isEnabled());
        // The operator's choice writes the index minus one, null for the blank item.
        w->cmbPermiteEnvioCMD->setCurrentIndex(2);
        emit w->cmbPermiteEnvioCMD->activated(2);
        QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("flPermiteEnvioCMD")).value(),
                 QVariant(1));
        w->cmbPermiteEnvioCMD->setCurrentIndex(0);
        emit w->cmbPermiteEnvioCMD->activated(0);
        QVERIFY(w->QueryPri->fieldByName(QStringLiteral("flPermiteEnvioCMD")).isNull());
        w->QueryPri->cancel();
        confereCaixas();
    }

    // The service boxes: tracking opens its type and "Operação Omnilink"; the route governs
    // fence, convoy and escort; the AE-blocking box follows tracking or logistics only with
    // the additional-parameters right; the escort and convoy tabs show their notices.
    void regrasServicos() {
        // The stretch tabs open only on a rule that has routes.
        rotaNasDuasRegras();
        auto* w = abre(101);
        clica(caixa(w, "flRastr"));
        settle();
        QVERIFY(w->editando());
        QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("cdTipoRastreamento")).value(),
                 QVariant(1));
        QVERIFY(w->lkpTipoRastreamento->isEnabled());
        QVERIFY(caixa(w, "flOperaEmbarque")->isEnabled());
        clica(caixa(w, "flOperaEmbarque"));
        QVERIFY(w->cmbOpRastr->isEnabled());
        QVERIFY(caixa(w, "flBloqAEVeicSemPosicionamento")->isEnabled());
        // The box unticked leaves its minutes off.
        QWidget* minutos = w->controle(QStringLiteral("vlTempoSemPosicao"));
        QVERIFY(!minutos->isEnabled());
        QVERIFY(w->conteudoAba(QStringLiteral("tsRastreamento"))->isEnabled());

        // Tracking off: the type, the operation and the AE-blocking columns are emptied.
        clica(caixa(w, "flBloqAEVeicSemPosicionamento"));
        clica(caixa(w, "flRastr"));
        settle();
        QVERIFY(w->QueryPri->fieldByName(QStringLiteral("cdTipoRastreamento")).isNull());
        QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("flOperaEmbarque")).value(), QVariant(0));
        QVERIFY(w->QueryPri->fieldByName(QStringLiteral("cdOpRastr")).isNull());
        QVERIFY(w->QueryPri->fieldByName(QStringLiteral("flBloqAEVeicSemPosicionamento")).isNull());
        QVERIFY(!caixa(w, "flOperaEmbarque")->isEnabled());
        QVERIFY(!w->lkpTipoRastreamento->isEnabled());
        QVERIFY(!caixa(w, "flBloqAEVeicSemPosicionamento")->isEnabled());
        QVERIFY(!minutos->isEnabled());
        QVERIFY(!w->conteudoAba(QStringLiteral("tsRastreamento"))->isEnabled());

        // The route.
        QVERIFY(!caixa(w, "flCerca")->isEnabled());
        QVERIFY(!caixa(w, "flComboio")->isEnabled());
        QVERIFY(!w->ckEscolta->isEnabled());
        clica(caixa(w, "flRota"));
        settle();
        QVERIFY(caixa(w, "flCerca")->isEnabled());
        QVERIFY(caixa(w, "flComboio")->isEnabled());
        QVERIFY(w->ckEscolta->isEnabled());
        QVERIFY(!caixa(w, "flCadAgente")->isEnabled());
        clica(caixa(w, "flCerca"));
        clica(w->ckEscolta);
        settle();
        QVERIFY(caixa(w, "flCadAgente")->isEnabled());
        QVERIFY(w->conteudoAba(QStringLiteral("tsEscolta"))->isEnabled());
        QVERIFY(w->avisoAba(QStringLiteral("tsEscolta"))->isHidden());
        QVERIFY(!w->avisoAba(QStringLiteral("tsComboio"))->isHidden());
        QCOMPARE(w->avisoAba(QStringLiteral("tsComboio"))->text(),
                 QStringLiteral("Os campos estão desabilitados pois o serviço (Comboio) não está "
                                "selecionado."));
        clica(caixa(w, "flRota"));
        settle();
        QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("flCerca")).value(), QVariant(0));
        QVERIFY(!caixa(w, "flCerca")->isEnabled());
        QVERIFY(!caixa(w, "flComboio")->isEnabled());
        QVERIFY(!w->ckEscolta->isEnabled());
        w->QueryPri->cancel();
        confereCaixas();
    }

    // A service tab follows its service's box and its right: ticked with the right, ticked
    // without it, and ticked and unticked again with the right.
    void abasPorServicoEDireito_data() {
        QTest::addColumn<QStringList>("caixas");  // ticked in this order
        QTest::addColumn<QString>("aba");
        QTest::addColumn<QString>("direito");  // taken away; empty: every right
        QTest::addColumn<bool>("aberta");
        const auto linhas = [](const char* nome, const QStringList& caixas, const char* aba,
                               const char* direito) {
            QTest::addRow("%s com direito", nome) << caixas << aba << QString() << true;
            QTest::addRow("%s sem direito", nome) << caixas << aba << direito << false;
            QTest::addRow("%s sem o serviço", nome)
                << caixas + caixas.mid(caixas.size() - 1) << aba << QString() << false;
        };
        linhas("monitoração", {"flMonitFone"}, "tsMonitoracao", "200004011");
        linhas("rastreamento", {"flRastr"}, "tsRastreamento", "200004012");
        linhas("rota", {"flRota"}, "tsRota", "200004013");
        linhas("escolta", {"flRota", "ckEscolta"}, "tsEscolta", "200004014");
        linhas("comboio", {"flRota", "flComboio"}, "tsComboio", "200004015");
    }
    void abasPorServicoEDireito() {
        QFETCH(QStringList, caixas);
        QFETCH(QString, aba);
        QFETCH(QString, direito);
        QFETCH(bool, aberta);
        exec(QStringLiteral("INSERT INTO rota (cdRota, dsRota) VALUES (1, 'ROTA')"));
        exec(QStringLiteral("INSERT INTO RotaGerRiscoCli (cdGerRiscoCli, cdRota) VALUES (12, 1)"));
        kdv::ListaDireitosAcesso().removeAll(direito);
        auto* w = abre(101);
        QVERIFY(w);
        QCOMPARE(w->regraAtual(), 12);
        for (const QString& c : caixas) {
            QAbstractButton* b = c == QLatin1String("ckEscolta")
                                     ? static_cast<QAbstractButton*>(w->ckEscolta)
                                     : caixa(w, qPrintable(c));
            QVERIFY2(b->isEnabled(), qPrintable(c));
            clica(b);
            settle();
        }
        QCOMPARE(w->conteudoAba(aba)->isEnabled(), aberta);
        w->QueryPri->cancel();
        confereCaixas();
    }

    // The window fits an operator's screen: its upper and lower page controls are reached by
    // scrolling, with the button bar always in view.
    void cabeNaTela() {
        auto* w = abre(101);
        QVERIFY2(w->minimumSizeHint().height() <= 768,
                 qPrintable(QString::number(w->minimumSizeHint().height())));
        auto* rolagem = qobject_cast<QScrollArea*>(w->Panel1->parentWidget()->parentWidget());
        QVERIFY(rolagem);
        QVERIFY(!rolagem->isAncestorOf(w->pbSalva));
        w->resize(1024, 700);
        settle();
        rolagem->ensureWidgetVisible(w->PCProdutos);
        const QRect produtos(w->PCProdutos->mapTo(rolagem->viewport(), QPoint(0, 0)),
                             w->PCProdutos->size());
        QVERIFY(rolagem->viewport()->rect().intersects(produtos));
        confereCaixas();
    }

    // Every move of the navigation buttons shows the rule it reaches, without waiting for the
    // event loop: its fields, the rules combo, the technology combo, the service tabs with their
    // notices, the tracking type and the AE-blocking box.
    void navegacao() {
        exec(
            QStringLiteral("UPDATE GerRiscoCli SET flRastr = 1, cdTipoRastreamento = 2, flRota = "
                           "1, flComboio = 1, flExigeVeicPossuiIE = 1, flBloqueiaVeicPossuiIE = "
                           "1 WHERE cdGerRiscoCli = 11"));
        rotaNasDuasRegras();
        auto* w = abre(101);
        const QString semComboio = QStringLiteral(
            "Os campos estão desabilitados pois o serviço (Comboio) não está selecionado.");
        const QString semEscolta = QStringLiteral(
            "Os campos estão desabilitados pois o serviço (Escolta) não está selecionado.");
        const struct {
            QPushButton* botao;
            int regra;  // 11 BETA, with the services; 12 ALFA, without
        } passos[] = {
            {w->pbProximo, 11}, {w->pbAnterior, 12}, {w->pbUltimo, 11}, {w->pbPrimeiro, 12}};
        for (const auto& passo : passos) {
            QTest::mouseClick(passo.botao, Qt::LeftButton);
            const bool servicos = passo.regra == 11;
            const QString onde = passo.botao->objectName();
            QVERIFY2(w->regraAtual() == passo.regra, qPrintable(onde));
            QCOMPARE(w->edtDsNomeRegra->text(), servicos ? "BETA" : "ALFA");
            QCOMPARE(w->cmbRegrasDaVigencia->keyValue().toInt(), passo.regra);
            QCOMPARE(caixa(w, "flRastr")->isChecked(), servicos);
            QCOMPARE(w->lkpTipoRastreamento->isEnabled(), servicos);
            QCOMPARE(w->lkpTipoRastreamento->currentText(), servicos ? "SIMPLES" : "");
            QCOMPARE(w->cmbBloqueiaVeicPossuiIE->currentIndex(), servicos ? 2 : 0);
            QCOMPARE(caixa(w, "flBloqAEVeicSemPosicionamento")->isEnabled(), servicos);
            for (const char* aba : {"tsRastreamento", "tsRota", "tsComboio"})
                QVERIFY2(w->conteudoAba(QLatin1String(aba))->isEnabled() == servicos,
                         qPrintable(onde + QLatin1Char(' ') + QLatin1String(aba)));
            QCOMPARE(w->avisoAba(QStringLiteral("tsComboio"))->isHidden(), servicos);
            QCOMPARE(w->avisoAba(QStringLiteral("tsComboio"))->text(),
                     servicos ? QString() : semComboio);
            QVERIFY(!w->avisoAba(QStringLiteral("tsEscolta"))->isHidden());
            QCOMPARE(w->avisoAba(QStringLiteral("tsEscolta"))->text(), semEscolta);
        }
        // A tab shown after a move has its content as the new rule's services say.
        QTest::mouseClick(w->pbProximo, Qt::LeftButton);
        auto* rota = w->findChild<QWidget*>(QStringLiteral("pnRota"));
        w->pg->setCurrentWidget(rota->parentWidget());
        QVERIFY(rota->isEnabled());
        confereCaixas();
    }

    // A move made on one tab leaves every other tab's notice as the reached rule says once that
    // tab is shown on its tab bar; a move made on the notice's own tab (a stretch tab, open for
    // both rules) stays on it and shows the notice at once. The label is read as the operator
    // sees it, not through the window's accessor.
    void avisoDaAbaMostradaDepois() {
        exec(QStringLiteral(
            "UPDATE GerRiscoCli SET flRota = 1, flComboio = 1 WHERE cdGerRiscoCli = 11"));
        rotaNasDuasRegras();
        auto* w = abre(101);
        auto* aviso = w->findChild<QLabel*>(QStringLiteral("lblAvisoComboio"));
        QVERIFY(aviso);
        auto* barra = w->pg->tabBar();
        const int comboio = w->pg->indexOf(aviso->parentWidget());
        const QString semComboio = QStringLiteral(
            "Os campos estão desabilitados pois o serviço (Comboio) não está selecionado.");
        const struct {
            QPushButton* botao;
            int regra;   // 11 BETA, with the convoy; 12 ALFA, without
            bool naAba;  // moved with the convoy tab shown
        } passos[] = {{w->pbProximo, 11, false}, {w->pbAnterior, 12, false},
                      {w->pbUltimo, 11, false},  {w->pbPrimeiro, 12, true},
                      {w->pbProximo, 11, true},  {w->pbAnterior, 12, false}};
        for (const auto& passo : passos) {
            const QString onde = passo.botao->objectName() + (passo.naAba ? " na aba" : "");
            barra->setCurrentIndex(passo.naAba ? comboio : 0);
            QCOMPARE(w->pg->currentIndex(), passo.naAba ? comboio : 0);
            QTest::mouseClick(passo.botao, Qt::LeftButton);
            QVERIFY2(w->regraAtual() == passo.regra, qPrintable(onde));
            if (!passo.naAba)
                barra->setCurrentIndex(comboio);
            QCOMPARE(w->pg->currentIndex(), comboio);
            const bool servico = passo.regra == 11;
            QVERIFY2(aviso->isHidden() == servico, qPrintable(onde));
            QCOMPARE(aviso->text(), servico ? QString() : semComboio);
        }
        confereCaixas();
    }

    // A part registered for the move, the rule choice and navigation is read once per next
    // click and once per rule chosen, for the rule then shown; a next click on the last rule,
    // which does not move, reads it again.
    void listaLidaUmaVezPorMovimento() {
        ParteContada::registra();
        auto* w = abre(101);  // ALFA (12), then BETA (11)
        QList<int>& lidas = ParteContada::lidas();
        lidas.clear();
        QTest::mouseClick(w->pbProximo, Qt::LeftButton);
        QCOMPARE(w->regraAtual(), 11);
        QCOMPARE(lidas, QList<int>{11});
        lidas.clear();
        QTest::mouseClick(w->pbProximo, Qt::LeftButton);
        QCOMPARE(lidas, QList<int>{11});
        lidas.clear();
        w->cmbRegrasDaVigencia->setFocus();
        QTest::keyClicks(w->cmbRegrasDaVigencia, QStringLiteral("A"));
        QCOMPARE(w->regraAtual(), 12);
        QCOMPARE(lidas, QList<int>{12});
        confereCaixas();
    }

    // Tracking ticked and unticked again on a rule that blocks the AE after 30 minutes without
    // a position: with the additional-parameters right the block and its minutes are emptied;
    // without it nothing happens to them.
    void bloqueioAE_data() {
        QTest::addColumn<QStringList>("codigos");
        QTest::addColumn<bool>("direito");
        QTest::newRow("com direito") << todos20() << true;
        QTest::newRow("sem direito") << codigos("200004", {1, 2, 3, 4, 9, 12}) << false;
    }
    void bloqueioAE() {
        QFETCH(QStringList, codigos);
        QFETCH(bool, direito);
        exec(
            QStringLiteral("UPDATE GerRiscoCli SET flBloqAEVeicSemPosicionamento = 1, "
                           "vlTempoSemPosicao = 30 WHERE cdGerRiscoCli = 12"));
        kdv::ListaDireitosAcesso() = codigos;
        auto* w = abre(101);
        QCOMPARE(w->regraAtual(), 12);
        QVERIFY(caixa(w, "flBloqAEVeicSemPosicionamento")->isChecked());
        clica(caixa(w, "flRastr"));
        settle();
        clica(caixa(w, "flRastr"));
        settle();
        QVERIFY(w->editando());
        const kdv::data::Field& bloqueio =
            w->QueryPri->fieldByName(QStringLiteral("flBloqAEVeicSemPosicionamento"));
        const kdv::data::Field& minutos =
            w->QueryPri->fieldByName(QStringLiteral("vlTempoSemPosicao"));
        if (direito) {
            QVERIFY(bloqueio.isNull());
            QVERIFY(minutos.isNull());
            QVERIFY(!caixa(w, "flBloqAEVeicSemPosicionamento")->isChecked());
            QVERIFY(!caixa(w, "flBloqAEVeicSemPosicionamento")->isEnabled());
        } else {
            QCOMPARE(bloqueio.value(), QVariant(1));
            QCOMPARE(minutos.value(), QVariant(30));
            QVERIFY(caixa(w, "flBloqAEVeicSemPosicionamento")->isChecked());
            // The tab is read-only anyway.
            QVERIFY(!w->conteudoAba(QStringLiteral("tsParametros"))->isEnabled());
        }
        w->QueryPri->cancel();
        confereCaixas();
    }

    // A rule reached with the additional-parameters right: the AE block after minutes without a
    // position is offered to tracked and to logistics rules, with its stored minutes; a rule
    // with neither service has it disabled.
    void bloqueioAENaCarga_data() {
        QTest::addColumn<int>("rastr");
        QTest::addColumn<int>("logistica");
        QTest::addColumn<bool>("oferecido");
        QTest::newRow("rastreamento") << 1 << 0 << true;
        QTest::newRow("viagem logística") << 0 << 1 << true;
        QTest::newRow("nenhum dos dois") << 0 << 0 << false;
    }
    void bloqueioAENaCarga() {
        QFETCH(int, rastr);
        QFETCH(int, logistica);
        QFETCH(bool, oferecido);
        exec(QStringLiteral("UPDATE GerRiscoCli SET flRastr = %1, flViagemLogistica = %2, "
                            "flBloqAEVeicSemPosicionamento = 1, vlTempoSemPosicao = 30 WHERE "
                            "cdGerRiscoCli = 11")
                 .arg(rastr)
                 .arg(logistica));
        kdv::ListaDireitosAcesso() = todos20();
        auto* w = abre(101);
        QTest::mouseClick(w->pbProximo, Qt::LeftButton);
        QCOMPARE(w->regraAtual(), 11);
        QCOMPARE(caixa(w, "flBloqAEVeicSemPosicionamento")->isEnabled(), oferecido);
        QWidget* minutos = w->controle(QStringLiteral("vlTempoSemPosicao"));
        QCOMPARE(minutos->isEnabled(), oferecido);
        if (oferecido) {
            QVERIFY(caixa(w, "flBloqAEVeicSemPosicionamento")->isChecked());
            QCOMPARE(qobject_cast<QLineEdit*>(minutos)->text(), QStringLiteral("30"));
        }
        confereCaixas();
    }

    // A rule reached by choosing its validity date (the rule query read again, not moved):
    // "Operação Omnilink" and the AE block after minutes without a position follow the rule
    // reached, not the one shown before, whichever way the tracking changes.
    void servicosNaEscolhaDaData_data() {
        QTest::addColumn<QList<int>>("datas");  // indices of cmbData chosen in turn
        QTest::addColumn<bool>("rastreada");    // the rule reached last has tracking
        QTest::newRow("rastreada, antes nenhuma") << QList<int>{0} << true;
        QTest::newRow("sem rastreamento, antes rastreada") << QList<int>{0, 1} << false;
        QTest::newRow("rastreada, antes sem rastreamento") << QList<int>{1, 0} << true;
    }
    void servicosNaEscolhaDaData() {
        QFETCH(QList<int>, datas);
        QFETCH(bool, rastreada);
        // Customer 102: JANEIRO (21, 01/01/2026) tracked, FEVEREIRO (22, 01/02/2026) not.
        exec(
            QStringLiteral("UPDATE GerRiscoCli SET flRastr = 1, cdTipoRastreamento = 1, "
                           "flBloqAEVeicSemPosicionamento = 1, vlTempoSemPosicao = 30 WHERE "
                           "cdGerRiscoCli = 21"));
        exec(
            QStringLiteral("UPDATE GerRiscoCli SET flBloqAEVeicSemPosicionamento = 1, "
                           "vlTempoSemPosicao = 30 WHERE cdGerRiscoCli = 22"));
        auto* w = abre(102);
        QCOMPARE(w->cmbData->count(), 2);
        for (int i : datas) {
            w->cmbData->setCurrentIndex(i);
            emit w->cmbData->activated(i);
        }
        QCOMPARE(w->regraAtual(), rastreada ? 21 : 22);
        QCOMPARE(caixa(w, "flRastr")->isChecked(), rastreada);
        QCOMPARE(caixa(w, "flOperaEmbarque")->isEnabled(), rastreada);
        QCOMPARE(caixa(w, "flBloqAEVeicSemPosicionamento")->isEnabled(), rastreada);
        QCOMPARE(w->controle(QStringLiteral("vlTempoSemPosicao"))->isEnabled(), rastreada);
        confereCaixas();
    }

    // The combos bound to the rule show the rule's own stored value (or nothing for a null)
    // after every way of reaching another rule: the four moves, a validity date chosen, a
    // search, and, after an edit of every open combo, a move stopped by "Cancelar" (the edit
    // stays) and one that discards the edit. The expected texts are read from the tables the
    // combos list.
    void combosMostramARegra() {
        exec(QStringLiteral(
            "INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome) VALUES (201, 'J', "
            "'44555666000103', 'VIGIA RISCO'), (202, 'J', '55666777000104', 'ESCUDO RISCO')"));
        exec(QStringLiteral(
            "INSERT INTO gerenciadorarisco (cdGerenciadoraRisco, cdpfj, flativo) VALUES (1, 201, "
            "1), (2, 202, 1)"));
        exec(QStringLiteral(
            "INSERT INTO OperacaoCliente (cdOperacaoCli, cdCli, dsOperacaoCli, flSituacao) VALUES "
            "(1, 101, 'CARGA SECA', 1), (2, 101, 'REFRIGERADA', 1)"));
        exec(QStringLiteral(
            "INSERT INTO OperaRastreamento (cdOpRastr, dsRastreamento) VALUES (2, 'EMBARQUE "
            "EXPRESSO')"));
        exec(QStringLiteral(
            "SET IDENTITY_INSERT CliEmbarcadorDDR ON\n"
            "INSERT INTO CliEmbarcadorDDR (cdCliEmbarcadorDDR, cdCli, cdEmbarcador, cdSeg, dsDDR, "
            "dtValidadeDDR) VALUES (1, 101, 201, 202, 'DDR-A', '2026-12-31 00:00:00.000'), (2, "
            "101, 202, 201, 'DDR-B', '2026-12-31 00:00:00.000')\n"
            "SET IDENTITY_INSERT CliEmbarcadorDDR OFF"));
        const QString colunas = QStringLiteral(
            "cdOperacaoCli, flRastr, cdTipoRastreamento, flOperaEmbarque, cdOpRastr, "
            "cdGerenciadoraRisco, flTipoSeguro, cdCliEmbarcadorDDR");
        // 12 ALFA keeps every one null (no insurance type: the DDR list); 11 BETA and 15
        // EPSILON (another date) take the first entries, 14 DELTA the second; all under a DDR.
        exec(QStringLiteral(
            "UPDATE GerRiscoCli SET cdOperacaoCli = 1, flRastr = 1, cdTipoRastreamento = 1, "
            "flOperaEmbarque = 1, cdOpRastr = 1, cdGerenciadoraRisco = 1, flTipoSeguro = 1, "
            "cdCliEmbarcadorDDR = 1 WHERE cdGerRiscoCli = 11"));
        regra(14, 101, "2026-03-01", "DELTA", 1, colunas, QStringLiteral("2, 1, 2, 1, 2, 2, 1, 2"));
        regra(15, 101, "2026-02-01", "EPSILON", 1, colunas,
              QStringLiteral("1, 1, 1, 1, 1, 1, 1, 1"));

        auto* w = abre(101);
        const struct {
            const char* nome;
            kdv::controls::DBLookupComboBox* combo;
        } combos[] = {{"Operação cliente", w->cmbOperacaoCli},
                      {"tipo de rastreamento", w->lkpTipoRastreamento},
                      {"Operação Omnilink", w->cmbOpRastr},
                      {"Gerenciadora de risco", w->cmbGerenciadoraRisco},
                      {"Selecione o Seguro da Regra", w->cbSelSeguRegra}};
        const QString sql = QStringLiteral(
            "SELECT O.dsOperacaoCli, T.dsTpRastreamento, R.dsRastreamento, P.dsNome, D.dsDDR, "
            "E.dsNome, S.dsNome FROM GerRiscoCli G LEFT JOIN OperacaoCliente O ON "
            "O.cdOperacaoCli = G.cdOperacaoCli LEFT JOIN TipoRastreamento T ON "
            "T.cdTpRastreamento = G.cdTipoRastreamento LEFT JOIN OperaRastreamento R ON "
            "R.cdOpRastr = G.cdOpRastr LEFT JOIN gerenciadorarisco GR ON GR.cdGerenciadoraRisco "
            "= G.cdGerenciadoraRisco LEFT JOIN CADASTROPFJ P ON P.CdPFJ = GR.cdpfj LEFT JOIN "
            "CliEmbarcadorDDR D ON D.cdCliEmbarcadorDDR = G.cdCliEmbarcadorDDR LEFT JOIN "
            "CADASTROPFJ E ON E.CdPFJ = D.cdEmbarcador LEFT JOIN CADASTROPFJ S ON S.CdPFJ = "
            "D.cdSeg WHERE G.cdGerRiscoCli = %1");
        const auto confere = [&](const QString& passo, int regra) {
            QVERIFY2(w->regraAtual() == regra, qPrintable(passo));
            QCOMPARE(w->cmbRegrasDaVigencia->keyValue().toInt(), regra);
            QVariantList gravados = db_->rows(sql.arg(regra)).value(0);
            QCOMPARE(gravados.size(), 7);
            // A DDR shows its shipper, insurer, name and validity.
            if (!gravados[4].isNull())
                gravados[4] = QStringList{gravados[5].toString(), gravados[6].toString(),
                                          gravados[4].toString(), QStringLiteral("31/12/2026")}
                                  .join(QStringLiteral(" | "));
            for (int i = 0; i < 5; ++i)
                QVERIFY2(
                    combos[i].combo->currentText() == gravados[i].toString(),
                    qPrintable(passo + QStringLiteral(": ") + QString::fromUtf8(combos[i].nome) +
                               QStringLiteral(" shows \"") + combos[i].combo->currentText() +
                               QStringLiteral("\"")));
        };
        const auto escolheData = [&](const char* data) {
            const int i = w->cmbData->findText(QLatin1String(data));
            w->cmbData->setCurrentIndex(i);
            emit w->cmbData->activated(i);
            settle();
        };
        QCOMPARE(w->cmbData->count(), 2);
        escolheData("01/03/2026");
        confere(QStringLiteral("data"), 12);

        // The four moves through ALFA, BETA and DELTA.
        const struct {
            QPushButton* botao;
            int regra;
        } movimentos[] = {{w->pbProximo, 11},  {w->pbProximo, 14}, {w->pbAnterior, 11},
                          {w->pbPrimeiro, 12}, {w->pbUltimo, 14},  {w->pbAnterior, 11}};
        for (const auto& m : movimentos) {
            QTest::mouseClick(m.botao, Qt::LeftButton);
            confere(m.botao->objectName(), m.regra);
            // And once the window's deferred refresh has run.
            settle();
            confere(m.botao->objectName() + QStringLiteral(", depois"), m.regra);
        }

        // Another validity date and back: its first rule each time.
        escolheData("01/02/2026");
        confere(QStringLiteral("outra data"), 15);
        QTest::mouseClick(w->pbUltimo, Qt::LeftButton);
        escolheData("01/03/2026");
        confere(QStringLiteral("data de volta"), 12);

        // A search that picks a rule of this date, then one of the other date.
        kdv::test::ScriptedModalRunner modais;
        const auto pesquisa = [&](const QString& nome) {
            kdv::test::regra::pesquisaPorNome(modais, w, nome);
        };
        pesquisa(QStringLiteral("DELTA"));
        confere(QStringLiteral("pesquisa"), 14);
        pesquisa(QStringLiteral("EPSILON"));
        confere(QStringLiteral("pesquisa noutra data"), 15);
        pesquisa(QStringLiteral("ALFA"));
        confere(QStringLiteral("pesquisa de regra sem valores"), 12);
        QTest::mouseClick(w->btnFiltrarRegrasOff, Qt::LeftButton);

        // DELTA's open combos set to the first entries by the operator ("Operação cliente"
        // among them), then a move that discards the edit: ALFA shows its nulls, DELTA its own
        // values again.
        QTest::mouseClick(w->pbUltimo, Qt::LeftButton);
        confere(QStringLiteral("antes da edição"), 14);
        QVERIFY(w->cmbOperacaoCli->isEnabled());
        const QStringList primeiras{QStringLiteral("CARGA SECA"), QStringLiteral("COM ESCOLTA"),
                                    QStringLiteral("EMBARQUE PADRAO"),
                                    QStringLiteral("VIGIA RISCO"),
                                    QStringLiteral("VIGIA RISCO | ESCUDO RISCO | DDR-A | "
                                                   "31/12/2026")};
        for (int i = 0; i < 5; ++i) {
            auto* c = combos[i].combo;
            if (!c->isEnabled())
                continue;
            const int primeira = c->findText(primeiras[i]);
            QVERIFY2(primeira >= 0, combos[i].nome);
            c->setCurrentIndex(primeira);
            emit c->activated(primeira);
            QCOMPARE(c->currentText(), primeiras[i]);
        }
        QVERIFY(w->Modificado);
        // "Cancelar" to the offer to save stays on DELTA with the operator's choices.
        const QString oferta = QStringLiteral("Deseja salvar as MODIFICAÇÕES efetuadas ?");
        caixas_->answer(MsgButton::Cancel, oferta);
        QTest::mouseClick(w->pbPrimeiro, Qt::LeftButton);
        settle();
        QCOMPARE(w->regraAtual(), 14);
        for (int i = 0; i < 5; ++i)
            if (combos[i].combo->isEnabled())
                QCOMPARE(combos[i].combo->currentText(), primeiras[i]);
        caixas_->answer(MsgButton::No, oferta);
        QTest::mouseClick(w->pbPrimeiro, Qt::LeftButton);
        confere(QStringLiteral("edição descartada"), 12);
        QTest::mouseClick(w->pbUltimo, Qt::LeftButton);
        confere(QStringLiteral("regra editada de volta"), 14);
        QCOMPARE(modais.unexpected(), QStringList());
        confereCaixas();
    }

    // A stand-in search result filters both rule queries to the listed rules; the buttons take
    // the filter off and put it back.
    void filtroPesquisa() {
        regra(14, 101, "2026-03-01", "DELTA", 1);
        auto* w = abre(101);
        QCOMPARE(nomes(w).size(), 3);
        w->RetornoPesquisaRegra(14, QStringLiteral("01/03/2026"), {11, 14});
        QCOMPARE(nomes(w), (QStringList{QStringLiteral("BETA"), QStringLiteral("DELTA")}));
        QCOMPARE(w->regraAtual(), 14);
        QCOMPARE(w->qryRegrasVigencia->recordCount(), 2);
        QCOMPARE(w->FiltroPesquisa, QStringLiteral("cdgerRiscoCli = 11 or cdgerRiscoCli = 14"));
        QVERIFY(w->btnFiltrarRegrasOn->isEnabled());
        QVERIFY(w->btnFiltrarRegrasOff->isEnabled());
        QTest::mouseClick(w->btnFiltrarRegrasOff, Qt::LeftButton);
        QCOMPARE(nomes(w).size(), 3);
        QCOMPARE(w->qryRegrasVigencia->recordCount(), 3);
        QVERIFY(!w->btnFiltrarRegrasOff->isEnabled());
        QTest::mouseClick(w->btnFiltrarRegrasOn, Qt::LeftButton);
        QCOMPARE(nomes(w).size(), 2);
        QVERIFY(w->btnFiltrarRegrasOff->isEnabled());
        confereCaixas();
    }

    // The interval edits take digits only, up to their length.
    void filtrosEntrada_data() {
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("fica");
        QTest::newRow("área de risco") << "vlIntervMonitRisco"
                                       << "1a2-3+45"
                                       << "1234";
        QTest::newRow("bloqueado") << "vlIntervMonitBloq"
                                   << "123456"
                                   << "12345";
        QTest::newRow("simultâneas") << "vlQtViagSimultaneas"
                                     << "9x999"
                                     << "999";
        QTest::newRow("duração") << "vlDuracaoAe"
                                 << "1234567890"
                                 << "123456789";
        QTest::newRow("área normal") << "vlIntervMonitNorm"
                                     << "12345"
                                     << "1234";
        QTest::newRow("tempo sem posição") << "vlTempoSemPosicao"
                                           << "1a23456"
                                           << "12345";
        QTest::newRow("temperatura") << "vlTempoSolicitaTemperatura"
                                     << "9-8765"
                                     << "9876";
        QTest::newRow("tolerância") << "vlToleranciaAtraso"
                                    << "+1-23"
                                    << "12";
    }
    void filtrosEntrada() {
        QFETCH(QString, coluna);
        // Tracked rules: the tracking tab's fields are open to the keys.
        exec(QStringLiteral("UPDATE GerRiscoCli SET flRastr = 1 WHERE CdCli = 101"));
        auto* w = abre(101);
        auto* e = qobject_cast<QLineEdit*>(w->controle(coluna));
        QVERIFY(e);
        e->setEnabled(true);
        e->setFocus();
        QFETCH(QString, digitado);
        QFETCH(QString, fica);
        QTest::keyClicks(e, digitado);
        QCOMPARE(e->text(), fica);
        w->QueryPri->cancel();
        confereCaixas();
    }

    // The tolerance edit: caret keys do nothing, Backspace does; Ctrl+V pastes an integer and
    // drops any other clipboard text; no context menu.
    void toleranciaTeclas() {
        auto* w = abre(101);
        auto* e = qobject_cast<QLineEdit*>(w->controle(QStringLiteral("vlToleranciaAtraso")));
        QVERIFY(e);
        e->setEnabled(true);
        e->setFocus();
        QCOMPARE(e->contextMenuPolicy(), Qt::NoContextMenu);
        QTest::keyClicks(e, QStringLiteral("1"));
        QTest::keyClick(e, Qt::Key_Home);
        QTest::keyClick(e, Qt::Key_Left);
        QTest::keyClicks(e, QStringLiteral("2"));
        QCOMPARE(e->text(), QStringLiteral("12"));
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClick(e, Qt::Key_Backspace);
        QCOMPARE(e->text(), QString());

        QGuiApplication::clipboard()->setText(QStringLiteral("x1"));
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(e->text(), QString());
        QCOMPARE(QGuiApplication::clipboard()->text(), QString());
        QGuiApplication::clipboard()->setText(QStringLiteral("7"));
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(e->text(), QStringLiteral("7"));
        w->QueryPri->cancel();
        confereCaixas();
    }

    void listaCodigos() {
        QCOMPARE(kdv::contingency::MontaListaCodigos(QStringList{"5", "12"}),
                 QStringLiteral("|5|12|"));
        QCOMPARE(kdv::contingency::MontaListaCodigos(QStringList{}), QString());
        kdv::controls::StringGrid grade(2);
        grade.setRows(3);
        grade.setCell(1, 1, QStringLiteral("7"));
        grade.setCell(1, 2, QStringLiteral("30"));
        QCOMPARE(kdv::contingency::MontaListaCodigos(grade, QStringLiteral("M")),
                 QStringLiteral("|7|30|"));
        QCOMPARE(kdv::contingency::MontaListaCodigos(grade, QStringLiteral("A")), QString());
        QVERIFY(kdv::contingency::ListaContemCodigo(QStringLiteral("|7|30|"),
                                                    QStringLiteral("3")) == false);
        QVERIFY(
            kdv::contingency::ListaContemCodigo(QStringLiteral("|7|30|"), QStringLiteral("30")));
    }

    // Origins and destinations follow the rule; a new rule reads none.
    void origensDestinos() {
        exec(
            QStringLiteral("INSERT INTO CIDADE (cdCid, CDUF, DSNOMECID) VALUES "
                           "(3509502, 35, 'CAMPINAS')"));
        exec(
            QStringLiteral("INSERT INTO GerRiscoCliOri (cdGerRiscoCli, CdCid) VALUES (11, "
                           "3509502)"));
        auto* w = abre(101);
        QCOMPARE(w->qryOrigens->recordCount(), 0);  // ALFA
        QTest::mouseClick(w->pbProximo, Qt::LeftButton);
        QCOMPARE(w->regraAtual(), 11);
        QCOMPARE(w->qryOrigens->recordCount(), 1);
        QCOMPARE(w->qryOrigens->fieldByName(QStringLiteral("DSNOMECID")).asString(),
                 QStringLiteral("CAMPINAS"));
        QTest::mouseClick(w->pbNovo, Qt::LeftButton);
        QCOMPARE(w->qryOrigens->recordCount(), 0);
        w->QueryPri->cancel();
        confereCaixas();
    }

    // The demo installation: its customer's rules in the window.
    void demonstracao() {
        QTemporaryDir dir;
        QString erro;
        QVERIFY2(kdv::demo::ensureDemoInstallation(dir.path(), dir.filePath("Korvid.INI"), &erro),
                 qPrintable(erro));
        const QString conexao =
            kdv::db::ConnectionData::embedded(dir.filePath(kdv::demo::kPastaDados),
                                              kdv::demo::kBancoDemo + QStringLiteral(".db"))
                .toString();
        for (const QString& n : kdv::test::FreshDatabase::programConnections())
            kdv::db::Connection::named(n).setConnectionString(conexao);
        auto* w = abre(102);
        QCOMPARE(w->cmbData->count(), 2);
        w->cmbData->setCurrentIndex(1);
        emit w->cmbData->activated(1);
        QCOMPARE(nomes(w), (QStringList{QStringLiteral("ALTO VALOR COM ESCOLTA"),
                                        QStringLiteral("CARGA ATÉ 150 MIL"),
                                        QStringLiteral("RETORNO VAZIO")}));
        QVERIFY(w->ckbClienteUtilizaRotaDinam->isChecked());
        QCOMPARE(w->cmbOperacaoCli->count(), 3);  // blank and the two active operations
        // The rule with a running window, its two forbidden commands and a trip under way.
        QVERIFY(w->QueryPri->locate({QStringLiteral("cdGerRiscoCli")}, {204}));
        QCOMPARE(w->dfDtRodarIniRastrea->text(), QStringLiteral("06:00"));
        QCOMPARE(w->dfDtRodarFimMonit->text(), QStringLiteral("22:00"));
        kdv::data::DataSet q(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
        q.open(
            QStringLiteral("SELECT COUNT(*) FROM CMDREGRANPERMHORARIO WHERE CDGERRISCOCLI = "
                           "204"));
        QCOMPARE(q.field(0)->asInteger(), 2);
        q.open(
            QStringLiteral("SELECT COUNT(*) FROM VIAGEM V INNER JOIN MONITORACAO M ON "
                           "M.cdMonit = V.cdMonitViag WHERE V.cdGerRiscoCli = 204 AND "
                           "V.flSituacao = 1 AND V.dtIni IS NOT NULL AND V.dtFim IS NULL"));
        QCOMPARE(q.field(0)->asInteger(), 1);
        confereCaixas();
    }
};

QTEST_MAIN(TestRegras)
#include "tst_regras.moc"
