#pragma once
// What the tests of the customer window's tabs start from: a program folder, a fresh embedded
// database with two complete customers (101 BOA MESA, 102 HORIZONTE) in Campinas, an operator
// (7) holding every right of the window, scripted boxes and an MDI area to open the window in.

#include <QCoreApplication>
#include <QMdiArea>
#include <memory>

#include "core/lib/Parametros.h"
#include "core/lib/UDireitosAcesso.h"
#include "customers/RegistraJanelas.h"
#include "customers/UCadCli.h"
#include "platform/forms/MdiHost.h"
#include "platform/forms/PublishedFields.h"
#include "platform/forms/WindowRegistry.h"
#include "tests/customers/CaixasCliente.h"
#include "tests/support/FreshDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempInstallation.h"

namespace kdv::test {

inline void assenta() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

struct AmbienteCliente {
    std::unique_ptr<TempInstallation> inst = std::make_unique<TempInstallation>();
    std::unique_ptr<FreshDatabase> db = std::make_unique<FreshDatabase>();
    std::unique_ptr<ScriptedMessages> caixas;
    std::unique_ptr<QMdiArea> area = std::make_unique<QMdiArea>();

    AmbienteCliente() {
        Parametros().setValue(QStringLiteral("CODUSR"), QStringLiteral("7"));
        QStringList direitos;
        for (int i = 1; i <= 42; ++i)
            direitos << QStringLiteral("200001%1").arg(i, 3, 10, QLatin1Char('0'));
        ListaDireitosAcesso() = direitos;
        customers::registraJanelas();
        caixas = std::make_unique<CaixasCliente>();
        area->resize(1400, 900);
        area->show();
        forms::MdiHost::attach(area.get());
        db->exec(QStringLiteral("INSERT INTO estado (cdUF, dsSiglaUF) VALUES (1, 'SP')"));
        db->exec(QStringLiteral(
            "INSERT INTO CIDADE (cdCid, CDUF, DSNOMECID) VALUES (1, 1, 'CAMPINAS')"));
        db->exec(QStringLiteral(
            "INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome, CdCid) VALUES "
            "(101, 'J', '11222333000181', 'BOA MESA', 1), "
            "(102, 'J', '22333444000190', 'HORIZONTE', 1)"));
        db->exec(QStringLiteral("INSERT INTO PJ (cdpfj, cdcid) VALUES (101, 1), (102, 1)"));
        db->exec(QStringLiteral(
            "INSERT INTO CLIENTE (cdcli, flsituacao, vlIntervMonitBloq, flTpOpPadrao, "
            "flTpOpTransf, cdTpRastreamentoSemAE, flNPermAEcomAE) VALUES "
            "(101, 1, 10, 1, 1, '1', 0), (102, 1, 10, 1, 1, '1', 0)"));
    }

    ~AmbienteCliente() {
        area.reset();
        assenta();
        caixas.reset();
        db.reset();
        inst.reset();
    }

    // The customer window opened by class name on one customer, as module 20 opens it.
    TfrmCadCliente* abre(int cdCli) {
        forms::Form* w = forms::WindowRegistry::create(QStringLiteral("TfrmCadCliente"), nullptr);
        forms::setWindowField(w, "FlModo", QStringLiteral("C"));
        forms::setWindowField(w, "CdCliConsulta", cdCli);
        forms::setWindowField(w, "CodModulo", 20);
        forms::callInicializa(w);
        assenta();
        return qobject_cast<TfrmCadCliente*>(w);
    }
};

}  // namespace kdv::test
