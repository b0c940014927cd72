-- Contingency plans of ELETRÔNICOS NOVA ERA LTDA (customer 103), rules to copy into another
-- customer: a rule carrying products (ALIMENTOS, which DISTRIBUIDORA HORIZONTE may carry, and
-- ELETRÔNICOS, which it may not), an origin, a destination, a shipper and security measures; a
-- return rule; an inactive rule of an older date.

INSERT INTO GerRiscoCli (cdGerRiscoCli, CdCli, dtVigencia, dsNomeRegra, vlIni, vlFim, flSituacao,
    flRegraRetorno, flCadMot, flCadVeic, flMonitFone, flRastr, cdTipoRastreamento, flRota,
    flCerca, flComboio, flEscolta, vlIntervMonitRisco, vlIntervMonitNorm, vlIdadeMaxVeiculo,
    dsNaoGerarAlertaARisco, dsNaoGerarAlertas, CdOp, dtIncl)
VALUES
    (301, 103, '2026-02-01 00:00:00.000', 'ELETRÔNICOS ATÉ 200 MIL', 0, 200000, 1, 0, 1, 1, 0,
     1, 2, 0, 1, 0, 0, 10, 30, 10, '|1|', '|3|', 1, '2026-02-01 00:00:00.000'),
    (302, 103, '2026-02-01 00:00:00.000', 'RETORNO NOVA ERA', 0, 1000, 1, 1, 1, 0, 1, 0, NULL,
     0, 0, 0, 0, NULL, NULL, NULL, NULL, NULL, 1, '2026-02-01 00:00:00.000'),
    (303, 103, '2025-06-01 00:00:00.000', 'NOVA ERA ANTIGA', 0, 50000, 0, 0, 1, 0, 1, 0, NULL,
     0, 0, 0, 0, NULL, NULL, 15, NULL, NULL, 1, '2025-06-01 00:00:00.000');

INSERT INTO CliProd (cdCli, cdProd, dtIncl, dtAlter, cdOp, flprodutorisco) VALUES
    (103, 1, '2026-02-01 00:00:00.000', '2026-02-01 00:00:00.000', 1, 0),
    (103, 3, '2026-02-01 00:00:00.000', '2026-02-01 00:00:00.000', 1, 1);
INSERT INTO GerRiscoCliProd (cdGerRiscoProd, cdGerRiscoCli, cdProd, CdOp, dtIncl) VALUES
    (901, 301, 1, 1, '2026-02-01 00:00:00.000'), (902, 301, 3, 1, '2026-02-01 00:00:00.000');
UPDATE Contador SET vlContador = 902 WHERE nmCampo = 'CDGERRISCOPROD';
INSERT INTO GerRiscoCliOri (cdGerRiscoCli, CdPais, CdUF, CdCid, CdOp, dtIncl) VALUES
    (301, 1, 41, 4106902, 1, '2026-02-01 00:00:00.000');
INSERT INTO GerRiscoCliDest (cdGerRiscoDest, cdGerRiscoCli, CdPais, CdUF, CdCid, CdOp, dtIncl)
VALUES (901, 301, 1, 35, 3550308, 1, '2026-02-01 00:00:00.000');
UPDATE Contador SET vlContador = 901 WHERE nmCampo = 'CDGERRISCODEST';
INSERT INTO GerRiscoCliEmb (cdGerRiscoCli, cdEmbarcador) VALUES (301, 150);
INSERT INTO GerRiscoCliSegAdicional (cdGerRiscoCli, cdSegAdicional, vlMinSegAdicional,
    vlAcaoSegAdicional, dtIncl, dtAlter) VALUES
    (301, 2, 1, 1, '2026-02-01 00:00:00.000', '2026-02-01 00:00:00.000');
INSERT INTO GerRiscoCliSegAdicionalTroca (cdGerRiscoCli, cdSegAdicional, cdSegAdicionalTroca)
VALUES (301, 2, 1);
