-- Contingency plans of DISTRIBUIDORA HORIZONTE LTDA (customer 102): rules of two validity dates,
-- active and inactive, a return rule, a tracked rule whose tracking type sends notices; the
-- customer's operations, the tracking operations and a risk manager.

UPDATE TipoRastreamento SET flativo = 1;
UPDATE TipoRastreamento SET flComunicaRegra = 1,
    dsEmailComunicaRegra = 'escolta@horizonte-demo.invalid' WHERE cdTpRastreamento = 1;

INSERT INTO OperaRastreamento (cdOpRastr, dsRastreamento) VALUES
    (1, 'EMBARQUE PADRÃO'), (2, 'EMBARQUE COM ISCA');

INSERT INTO OperacaoCliente (cdOperacaoCli, cdCli, dsOperacaoCli, flSituacao) VALUES
    (1, 102, 'DISTRIBUIÇÃO URBANA', 1), (2, 102, 'TRANSFERÊNCIA ENTRE CDS', 1),
    (3, 102, 'COLETA ANTIGA', 0);

INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome, DtIncl, CdOp) VALUES
    (120, 'J', '99000111000165', 'VIGIA GERENCIAMENTO DE RISCO LTDA', GETDATE(), 1);
INSERT INTO gerenciadorarisco (cdGerenciadoraRisco, cdpfj, flativo) VALUES (1, 120, 1);

UPDATE Cliente SET flUtilizaRotaDinamica = 1 WHERE cdCli = 102;

INSERT INTO GerRiscoCli (cdGerRiscoCli, CdCli, dtVigencia, dsNomeRegra, vlIni, vlFim, flSituacao,
    flRegraRetorno, flCadMot, flCadVeic, flMonitFone, flRastr, cdTipoRastreamento, flRota,
    flCerca, flComboio, flTravaBau, flBloqPernoite, flAlertaParada, flExigeVeicPossuiIE,
    flBloqueiaVeicPossuiIE, flPermiteEnvioCMD, flValidaTpRastr, vlIntervMonitRisco,
    vlIntervMonitNorm, vlIntervMonitBloq, flTipoSeguro, cdOperacaoCli, cdGerenciadoraRisco,
    flPerDataRetroativa, vlToleranciaAtraso, flNPermAEcomAE, CdOp, dtIncl)
VALUES
    (201, 102, '2025-01-01 00:00:00.000', 'CARGA ATÉ 100 MIL', 0, 100000, 1, 0, 1, 1, 1, 0,
     NULL, 0, 0, 0, 0, 0, 1, 0, NULL, NULL, 0, NULL, NULL, NULL, 0, 1, NULL, 0, 0, 0, 1,
     '2025-01-01 00:00:00.000'),
    (202, 102, '2025-01-01 00:00:00.000', 'CARGA ACIMA DE 100 MIL', 100000.01, 999999, 0, 0, 1,
     1, 0, 1, 2, 1, 1, 0, 1, 0, 1, 1, 1, 0, 1, 5, 15, 10, 0, 2, 1, 0, 0, 0, 1,
     '2025-01-01 00:00:00.000'),
    (203, 102, '2026-01-01 00:00:00.000', 'CARGA ATÉ 150 MIL', 0, 150000, 1, 0, 1, 1, 0, 1, 2,
     1, 1, 0, 0, 0, 1, 0, NULL, 1, 2, 10, 30, 15, 0, 1, 1, 0, 0, 0, 1,
     '2026-01-01 00:00:00.000'),
    (204, 102, '2026-01-01 00:00:00.000', 'ALTO VALOR COM ESCOLTA', 150000.01, 2000000, 1, 0, 1,
     1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 5, 10, 5, 1, 2, 1, 0, 5, 1, 1,
     '2026-01-01 00:00:00.000'),
    (205, 102, '2026-01-01 00:00:00.000', 'RETORNO VAZIO', 0, 1000, 1, 1, 1, 0, 1, 0, NULL, 0,
     0, 0, 0, 0, 1, 0, NULL, NULL, 3, NULL, NULL, NULL, 0, NULL, NULL, 0, 0, 0, 1,
     '2026-01-01 00:00:00.000'),
    (206, 102, '2026-01-01 00:00:00.000', 'REGRA ANTIGA DESATIVADA', 0, 50000, 0, 0, 1, 0, 1,
     0, NULL, 0, 0, 0, 0, 0, 1, 0, NULL, NULL, 0, NULL, NULL, NULL, 0, NULL, NULL, 0, 0, 0, 1,
     '2026-01-01 00:00:00.000');
UPDATE GerRiscoCli SET vlQtViagSimultaneas = 2 WHERE cdGerRiscoCli = 204;

INSERT INTO GerRiscoCliOri (cdGerRiscoCli, CdPais, CdUF, CdCid, CdOp, dtIncl) VALUES
    (203, 1, 35, 3550308, 1, '2026-01-01 00:00:00.000');
INSERT INTO GerRiscoCliDest (cdGerRiscoDest, cdGerRiscoCli, CdPais, CdUF, CdCid, CdOp, dtIncl)
VALUES (1, 203, 1, 31, 3106200, 1, '2026-01-01 00:00:00.000');

INSERT INTO Contador (nmCampo, vlContador) VALUES ('CDGERRISCOCLI', 1000),
    ('CDGERRISCODEST', 100), ('CDPONTOESCOLTA', 100), ('CDPONTOCOMBOIO', 100);

-- "ALTO VALOR COM ESCOLTA" runs from 06:00 to 22:00; outside it the units may not be sent
-- BLOQUEIO nor DESBLOQUEIO. One trip under this rule is under way, with its monitoring.
UPDATE GerRiscoCli SET dtRodarIni = '1899-12-30 06:00:00.000',
    dtRodarFim = '1899-12-30 22:00:00.000' WHERE cdGerRiscoCli = 204;
INSERT INTO CMDREGRANPERMHORARIO (CDCOMANDO, CDGERRISCOCLI, CDOP, DTINCL) VALUES
    (5, 204, 1, '2026-01-01 00:00:00.000'), (6, 204, 1, '2026-01-01 00:00:00.000');
INSERT INTO VIAGEM (cdViag, cdGerRiscoCli, cdMonitViag, flSituacao, CdCli, dtIni, dtPrevIni)
VALUES (6601, 204, 6601, 1, 102, GETDATE(), GETDATE());
INSERT INTO MONITORACAO (cdMonit, cdViag, nrPlacaVeic, flSituacao, cdCli, dtRodarIni, dtRodarFim)
VALUES (6601, 6601, 'KDV6F01', 1, 102, '1899-12-30 06:00:00.000', '1899-12-30 22:00:00.000');

-- Products of the customer: permitted (MEDICAMENTOS a risk product), one refused; MEDICAMENTOS
-- suggests the escort tracking type while "CARGA ATÉ 150 MIL" tracks with type 2. That rule
-- carries two products and RODOVALE; "ALTO VALOR COM ESCOLTA" unlinked RODOVALE earlier.
INSERT INTO CliProd (cdCli, cdProd, dtIncl, dtAlter, cdOp, flprodutorisco) VALUES
    (102, 1, '2026-01-01 00:00:00.000', '2026-01-01 00:00:00.000', 1, 0),
    (102, 2, '2026-01-01 00:00:00.000', '2026-01-01 00:00:00.000', 1, NULL),
    (102, 4, '2026-01-01 00:00:00.000', '2026-01-01 00:00:00.000', 1, 1);
INSERT INTO CliProdNaoPerm (cdCli, cdProd, dtIncl, dtAlter, cdOp) VALUES
    (102, 6, '2026-01-01 00:00:00.000', '2026-01-01 00:00:00.000', 1);
UPDATE Produtos SET cdTpRastreamento = 1 WHERE cdProd = 4;
INSERT INTO GerRiscoCliProd (cdGerRiscoProd, cdGerRiscoCli, cdProd, CdOp, dtIncl) VALUES
    (1, 203, 1, 1, '2026-01-01 00:00:00.000'), (2, 203, 4, 1, '2026-01-01 00:00:00.000');
INSERT INTO Contador (nmCampo, vlContador) VALUES ('CDGERRISCOPROD', 2);
INSERT INTO GerRiscoCliTransp (CdGerRiscoCli, cdTransp, cdOpIncl, dtIncl, flSituacao,
    cdOpExclusao, dtExclusao) VALUES
    (203, 50, 1, '2026-01-01 00:00:00.000', 1, NULL, NULL),
    (204, 50, 1, '2026-01-01 00:00:00.000', 2, 1, '2026-01-05 10:00:00.000');

-- "CARGA ATÉ 150 MIL" raises no route deviation nor unauthorised stop inside risk areas and no
-- open trailer door outside them.
UPDATE GerRiscoCli SET dsNaoGerarAlertaARisco = '|1|2|', dsNaoGerarAlertas = '|3|'
    WHERE cdGerRiscoCli = 203;
INSERT INTO TranspCli (cdcli, cdtransp) VALUES (102, 60);

-- The customer's routes (SP-CWB, Campinas-Rio and an unnamed one no rule dialog offers);
-- "ALTO VALOR COM ESCOLTA" follows the first two, with an escort and a convoy stretch on the
-- first, and limits the speed of trucks and tractors, the truck's limit changed once.
INSERT INTO rota (cdRota, dsRota, flTipoRota) VALUES (90, '   ', 1);
INSERT INTO ROTACLI (cdcli, cdrota, cdrotacli, flativo, flApenasPontoRota, cdop, cdopincl,
    dtincl) VALUES (102, 1, 'HZ-CWB', 1, 0, 1, 1, GETDATE()),
    (102, 2, 'HZ-RIO', 1, 0, 1, 1, GETDATE()), (102, 90, 'HZ-SEM-NOME', 1, 0, 1, 1, GETDATE());
INSERT INTO RotaGerRiscoCli (cdGerRiscoCli, cdRota, dtIncl, CdOp, dtAlter) VALUES
    (204, 1, '2026-01-01 00:00:00.000', 1, '2026-01-01 00:00:00.000'),
    (204, 2, '2026-01-01 00:00:00.000', 1, '2026-01-01 00:00:00.000');
INSERT INTO PontosEscolta (cdPontoEscolta, cdGerRiscoCli, cdRota, vlQtdeMinVeic, vlQtdeMaxVeic,
    vlQtdeVeicApoio, vlQtdeMinAgente, flArmada, cdApoioIni, cdApoioFim, CdOp, dtIncl, dtAlter)
VALUES (1, 204, 1, 1, 3, 1, 2, 1, 1, 10, 1, '2026-01-01 00:00:00.000',
    '2026-01-01 00:00:00.000');
INSERT INTO PontosComboio (cdPontoComboio, cdGerRiscoCli, cdRota, vlQtdeMinVeic, vlQtdeMaxVeic,
    vlQtdeRast, cdApoioIni, cdApoioFim, CdOp, dtIncl, dtAlter) VALUES
    (1, 204, 1, 2, 5, 2, 4, 12, 1, '2026-01-01 00:00:00.000', '2026-01-01 00:00:00.000');
INSERT INTO GerRiscoCliOri (cdGerRiscoCli, CdPais, CdUF, CdCid, CdOp, dtIncl) VALUES
    (204, 1, 35, NULL, 1, '2026-01-01 00:00:00.000');
UPDATE GerRiscoCli SET VLVELOCEXCESSO = 85 WHERE cdGerRiscoCli = 204;
INSERT INTO ControleVelTipoVeic (cdgerriscocli, CDTPVEIC, VLVELOCEXCESSO, FLATIVO) VALUES
    (204, 2, 75, 1), (204, 1, 80, 1);
INSERT INTO HISTCONTROLEVELTIPOVEIC (CDCONTROLEVELTIPOVEIC, CDOP, FLACAO, DTACAO, VLVELNOVA,
    VLVELANTERIOR) VALUES (1, 1, 0, '2026-01-01 08:00:00.000', 70, NULL),
    (1, 1, 1, '2026-01-02 08:00:00.000', 75, 70), (2, 1, 0, '2026-01-01 08:00:00.000', 80, NULL);
