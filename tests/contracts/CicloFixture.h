#pragma once
// The contracts window for the life cycle, invoice and summary tests, offscreen on the embedded
// engine with scripted boxes and dialogs, a manual clock (10/03/2025 10:00 unless a test moves
// it) and rights read from the database.
//
// Customer 101 (ALIMENTOS BOA MESA S.A.) holds contract 40 (active, type 1, index 1, next
// adjustment 01/02/2025, suspended once), 41 (suspended, type 1, index 1, next adjustment
// 01/02/2025), 42 (cancelled), 43 (closed) and 44 (active, type 1). Its PAS rows 1 and 2 are
// active. Carrier 60 (TRANSVIA CARGAS LTDA) holds the membership contract 50 on 40, without PAS.
// Items of 40: 401 service 100 worth 150,00 from 01/01/2025 (unit 1, monthly), 402 service 200
// worth 1,0010; of 50: 501 copying 401. Index 1 is worth 5 in February 2025.

#include <QDateTime>
#include <QGuiApplication>
#include <QtTest>
#include <memory>

#include "contracts/UCadContratoNew.h"
#include "core/lib/Parametros.h"
#include "core/lib/UDireitosAcesso.h"
#include "platform/base/Clock.h"
#include "platform/base/Decimal.h"
#include "platform/data/DataSet.h"
#include "platform/forms/Forms.h"
#include "tests/support/FreshDatabase.h"
#include "tests/support/ScriptedDialogs.h"

namespace ciclo_teste {

using namespace kdv;

constexpr int kOperador = 7;

inline QStringList todosOsDireitos() {
    return {QStringLiteral("090008014"), QStringLiteral("090008015"), QStringLiteral("090008026"),
            QStringLiteral("090008027"), QStringLiteral("090008029"), QStringLiteral("090008041")};
}

struct Fixture {
    test::FreshDatabase base;
    test::ScriptedMessages caixas;
    test::ScriptedModalRunner modais;
    base::ManualClock relogio{QDateTime(QDate(2025, 3, 10), QTime(10, 0))};

    explicit Fixture(const QStringList& direitos = todosOsDireitos()) {
        base.addBeside(db::DatabaseKind::Domains, QStringLiteral("Tarvello.db"));
        base.exec(QStringLiteral(
            "INSERT INTO CADASTROPFJ (CdPFJ, nrCGCCPF, dsNome) VALUES "
            "(101, '22333444000181', 'ALIMENTOS BOA MESA S.A.'), "
            "(60, '60111222000160', 'TRANSVIA CARGAS LTDA');"
            "INSERT INTO CLIENTE (cdCli, flsituacao) VALUES (101, 1), (60, 1);"
            "INSERT INTO OP (CDOP, CDGRUPO, DSNOMEOP) VALUES (7, 5, 'ANA OPERADORA');"
            "INSERT INTO FATINDICECORRECAO (CDINDICECORRECAO, DSINDICECORRECAO) VALUES "
            "(1, 'IGPM'), (2, 'IPCA');"
            "INSERT INTO FATINDICECORRECAOVALOR (CDINDICECORRECAO, VLANO, VLMES, VLINDICE) "
            "VALUES (1, 2025, 2, CAST('5' AS MONEY));"
            "INSERT INTO FATPRODUTOFATURAMENTO (CDPRODUTOFATURAMENTO, DSPRODUTOFATURAMENTO, "
            "FLPACOTE) VALUES (100, 'MONITORAMENTO', 0), (200, 'RASTREAMENTO', 0);"
            "INSERT INTO FATUNIDADEFATURAMENTO (CDUNIDADEFATURAMENTO, DSUNIDADEFATURAMENTO, "
            "FLPERMITEITEMPERCENTUAL, FLFIXO) VALUES (1, 'mensal', 0, 1), (2, 'por evento', 0, "
            "0), (7, 'percentual', 1, 0);"
            "INSERT INTO FATCONTRATO (CDCONTRATO, CDCLI, FLSITUACAO, CDTPCONTRATO, "
            "DTINICONTRATO, DTFIMCONTRATO, CDINDICECORRECAO, DTPROXREAJUSTE, CDCONTRATOADESAO) "
            "VALUES "
            "(40, 101, 1, 1, '2024-02-01 00:00:00.000', '2026-12-31 23:59:59.000', 1, "
            "'2025-02-01 00:00:00.000', NULL), "
            "(41, 101, 2, 1, '2024-02-01 00:00:00.000', '2026-12-31 23:59:59.000', 1, "
            "'2025-02-01 00:00:00.000', NULL), "
            "(42, 101, 3, 1, '2024-02-01 00:00:00.000', '2026-12-31 23:59:59.000', NULL, NULL, "
            "NULL), "
            "(43, 101, 4, 1, '2024-02-01 00:00:00.000', '2024-12-31 23:59:59.000', NULL, NULL, "
            "NULL), "
            "(44, 101, 1, 1, '2024-02-01 00:00:00.000', '2026-12-31 23:59:59.000', NULL, NULL, "
            "NULL), "
            "(50, 60, 1, 3, '2024-02-01 00:00:00.000', '2026-12-31 23:59:59.000', NULL, NULL, 40);"
            "INSERT INTO FATCONTRATOSUSPENSO (CDCONTRATO, DTSUSPENSAO) VALUES "
            "(40, '2024-06-01 08:00:00.000'), (41, '2025-01-10 08:00:00.000');"
            "INSERT INTO FATITEMCONTRATO (CDITEMCONTRATO, CDCONTRATO, CDPRODUTOFATURAMENTO, "
            "CDUNIDADEFATURAMENTO, VLPRODUTOFATURAMENTO, DTVIGENCIA, DTTERMINO, VLSEQNF, "
            "CDITEMCONTRATOADESAO) VALUES "
            "(401, 40, 100, 1, CAST('150.00' AS MONEY), '2025-01-01 00:00:00.000', NULL, 1, NULL), "
            "(402, 40, 200, 2, CAST('1.0010' AS MONEY), '2025-01-01 00:00:00.000', NULL, 2, NULL), "
            "(501, 50, 100, 1, CAST('150.00' AS MONEY), '2025-01-01 00:00:00.000', NULL, 1, 401);"
            "INSERT INTO PAS (CDPAS, CDCLI, DSPAS, FLATIVO, DTALTER) VALUES "
            "(1, 101, 'PAS CAMPINAS', 1, '2024-01-01 00:00:00.000'), "
            "(2, 101, 'PAS JUNDIAÍ', 1, '2024-01-01 00:00:00.000')"));
        for (const QString& d : direitos)
            base.exec(QStringLiteral("INSERT INTO APLGRUPO (CDGRUPO, CDAPL) VALUES (5, :c)"),
                      {{QStringLiteral("c"), d}});
        Parametros().setValue(QStringLiteral("CODUSR"), QString::number(kOperador));
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Korvid"));
    }
    ~Fixture() {
        Parametros().clear();
        ListaDireitosAcesso().clear();
    }

    // The window on the customer, every situation listed, focused on the contract.
    std::unique_ptr<TfrmCadContratoNew> abre(int cliente, int contrato = 0) {
        std::unique_ptr<TfrmCadContratoNew> w(forms::Forms::create<TfrmCadContratoNew>(nullptr));
        w->CdCliente = cliente;
        w->ckMostrarSuspensos->setChecked(true);
        w->ckMostrarCancelados->setChecked(true);
        w->Inicializa();
        if (contrato > 0 && !w->QueryPri->locate({QStringLiteral("CDCONTRATO")}, {contrato}))
            qFatal("contract not listed");
        return w;
    }
    QVariant valor(const QString& sql, const db::Params& p = {}) const {
        return base.value(sql, p);
    }
    int inteiro(const QString& sql, const db::Params& p = {}) const {
        return base.value(sql, p).toInt();
    }
    // A money value as the list shows it ("1.234,56").
    QString dinheiro(const QString& sql, const db::Params& p = {}) const {
        const QVariant v = base.value(sql, p);
        return v.isNull() ? QStringLiteral("null") : v.value<base::Decimal>().toText();
    }
};

}  // namespace ciclo_teste
