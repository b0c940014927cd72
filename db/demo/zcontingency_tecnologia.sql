-- Tracking technologies of DISTRIBUIDORA HORIZONTE LTDA (customer 102): the three demo tracking
-- companies serve it; rule 203 accepts Autotrac as satellite and GPRS tracker and Jabur as GPRS;
-- a command group with commands that must and must not be loaded, linked to rules 203 and 204;
-- alert types linked to rule 203 in each trip-authorization state.

INSERT INTO CliEmpRastr (cdCli, cdEmpRastrea) VALUES (102, 211), (102, 17803), (102, 37206);

UPDATE GerRiscoCli SET dsValidaRastSatelital = '|211|', dsValidaRastGPRS = '|211|17803|'
    WHERE cdGerRiscoCli = 203;

INSERT INTO GrupoCmdEmpRastr (cdGrupoCmdEmpRastr, dsNomeGrCmdEmpRastr, flAtivo) VALUES
    (1, 'BLOQUEIO E BAÚ', 1), (2, 'SIRENE', 1);
INSERT INTO CfgGrupoCmdEmpRastr (cdGrupoCmdEmpRastr, cdSeqCmd, cdEmpRastrea, cdComando,
    flTpGrupoConfigurado) VALUES
    (1, 1, 211, 5, 'P'), (1, 2, 211, 6, 'P'), (1, 3, 17803, 10, 'P'), (1, 4, 17803, 11, 'N'),
    (1, 5, 37206, 12, 'N'), (2, 1, 37206, 15, 'P');
INSERT INTO GERRISCOCLIEMPRAST (CDCLI, CDGRUPOCMDEMPRASTR, CDGERRISCOCLI, FLEXIGEMACROEMBVIAG,
    CDOP, DTINCL) VALUES
    (102, 1, 203, 1, 1, '2026-01-01 00:00:00.000'), (102, 2, 203, 0, 1, '2026-01-01 00:00:00.000'),
    (102, 1, 204, 0, 1, '2026-01-01 00:00:00.000');

INSERT INTO AlertaViolacaoCli (cdCli, cdGerRiscoCli, cdTpNConf, flViagIniciada, cdOp, dtIncl)
VALUES
    (102, 203, 1, 1, 1, '2026-01-01 00:00:00.000'),
    (102, 203, 2, 1, 1, '2026-01-01 00:00:00.000'),
    (102, 203, 2, 0, 1, '2026-01-01 00:00:00.000'),
    (102, 203, 3, 0, 1, '2026-01-01 00:00:00.000');
