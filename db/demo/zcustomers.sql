-- Customers of the customer register: two shippers (101, 102) and two carriers (60, 101: BOA
-- MESA is both), a natural-person customer (130), a suspended (131) and a cancelled (132) customer,
-- a broker (140) and an insurer (141); BOA MESA has contracts, the natural person none. The persons
-- 1 to 6 of the register demo are no customers. Account managers and a commercial operator for the
-- "Cadastro" tab, varied parameters, and the demo group's rights of the customer window.

INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome, dsRua, nrRua, dsBairro, nrCEP,
    CdCid, nrFone1, dsemail, DtIncl, CdOp) VALUES
    (130, 'F', '32165498791', 'RENATA FERREIRA DOS SANTOS', 'RUA DAS ACÁCIAS', '45', 'CENTRO',
     '13010100', 3509502, '32341122', 'renata@cliente-demo.invalid', GETDATE(), 1),
    (131, 'J', '55123456000130', 'LATICÍNIOS SERRA AZUL LTDA', 'RODOVIA DOM PEDRO', 'KM 12',
     'ZONA RURAL', '13100000', 3509502, '37001122', 'logistica@serraazul-demo.invalid', GETDATE(), 1),
    (132, 'J', '66123456000157', 'METALÚRGICA PAULISTA S.A.', 'AVENIDA DO ESTADO', '900',
     'CAMBUCI', '01516000', 3550308, '32009988', NULL, GETDATE(), 1),
    (140, 'J', '77123456000173', 'CORRETORA PROTEGE SEGUROS LTDA', 'RUA LÍBERO BADARÓ', '100',
     'CENTRO', '01008000', 3550308, '31112222', NULL, GETDATE(), 1),
    (141, 'J', '88123456000190', 'SEGURADORA ESTRADA SEGURA S.A.', 'AVENIDA PAULISTA', '1500',
     'BELA VISTA', '01310100', 3550308, '31113333', NULL, GETDATE(), 1);
INSERT INTO PF (CdPFJ, CdCid, DtIncl, CdOp) VALUES (130, 3509502, GETDATE(), 1);
INSERT INTO PJ (cdpfj, cdcid, dsnomefantasia, nrinscrest, dtincl, cdop) VALUES
    (131, 3509502, 'SERRA AZUL', '244001122330', GETDATE(), 1),
    (132, 3550308, 'METALPAULISTA', '110998877665', GETDATE(), 1),
    (140, 3550308, 'PROTEGE', NULL, GETDATE(), 1),
    (141, 3550308, 'ESTRADA SEGURA', NULL, GETDATE(), 1);

INSERT INTO EMBARCADOR (cdEmbarcador) VALUES (101), (102);
INSERT INTO Transp (cdTransp) VALUES (101);
INSERT INTO CORRETORA (cdCorret) VALUES (140);
INSERT INTO SEGURADORA (cdSeg) VALUES (141);

INSERT INTO CLIENTE (cdCli, flsituacao, dtincl) VALUES
    (130, 1, GETDATE()), (131, 2, GETDATE()), (132, 3, GETDATE());

-- Operators: account managers (sectors 1 and 12) and a commercial operator (sector 6).
INSERT INTO OP (CDOP, DSNOMEACESSO, DSNOMEOP, FLATIVO, FLADMINISTRADOR, cdsetor, dsfone) VALUES
    (20, 'CARLA.G', 'CARLA GERENTE DE CONTAS', 1, 0, 1, '(11) 4000-2001'),
    (21, 'BRUNO.G', 'BRUNO GERENTE CORPORATIVO', 1, 0, 12, '(11) 4000-2002'),
    (22, 'DIANA.C', 'DIANA ATENDIMENTO COMERCIAL', 1, 0, 6, '(11) 4000-2003');
UPDATE Operacao SET dsOperacao = 'CENTRAL DE MONITORAMENTO', dsFone0800 = '0800 700 1000'
WHERE cdOperacao = 1;

-- Parameters of the customers.
UPDATE CLIENTE SET cdOpGerConta = 20, cdGerContaSubst = 21, cdOpComerc = 22, cdOperacao = 1,
    dsFone0800 = '0800 700 1000 ou (11) 4000-0000', vlPPMPadrao = 60, vlIntervMonitBloq = 70,
    cdCliFat = 5101, flGpsPamcary = 1, dsSiglaCliente = 'BMS', flrespauto = 1,
    flDesativaMirdal = 1, flObrigaDocAE = 1, fldestobrigatorio = 1, flGravaDestAuto = 1,
    FLPERMITECANCELARDOC = 1, QTDIASCANCELARDOC = 90, flPermiteCancelarDocNovo = 1,
    qtDiasCancelarDocNovo = 30, hrVerificaUltimaPosicaoVeic = 360, flNPermAEcomAE = 1,
    vlQtViagSimultaneas = 2, vlToleranciaAtraso = 15, flControleTemp = 1,
    flBloqueiaEmissaoAESensorTemp = 1, vlTempoMaxEntreTemperaturas = 30,
    flRetirarVeiculoDoGridSemMonitoracao = 1, qtDiasSemAEparaFinalizarMonitoracao = 5,
    cdCorret = 140, cdSeg = 141, dsApolice = 'AP-2025-0001', flTrataExpCad = 1,
    flDistanciaPermiteMovimento = 1, vlDistanciaPermiteMovimento = 300,
    cdTpRastreamentoSemAE = '1', flEnviaResultPesq = 1, FLENVIAREINCIDENTESBIS = 1
WHERE cdCli = 101;
UPDATE CLIENTE SET cdOpGerConta = 20, vlPPMPadrao = 30, vlIntervMonitBloq = 60,
    flrespauto = 0, flObrigaDocAE = 0, FLPERMITECANCELARDOC = 0, hrVerificaUltimaPosicaoVeic = 0,
    qtdeDiasBloqueioDtIniAE = 3, flBloqueioDtIniAE = 1, vlTempoMaxPermanencia = 4,
    cdTpRastreamentoSemAE = '1,2', dsEmailGestorFrotaPadrao = 'frota@horizonte.com.br'
WHERE cdCli = 102;
UPDATE CLIENTE SET flGpsPamcary = 0, vlPPMPadrao = 120, flUtilizaRotaDinamica = 1,
    flPermiteReconstrucaoAut = 1, vlDistanciaReconRotaAut = 500
WHERE cdCli = 130;

-- The rights of the customer window under module 20.
INSERT INTO APLGRUPO (CDGRUPO, CDAPL) VALUES
    (0, '200001001'), (0, '200001002'), (0, '200001003'), (0, '200001004'), (0, '200001005'),
    (0, '200001006'), (0, '200001007'), (0, '200001008'), (0, '200001009'), (0, '200001010'),
    (0, '200001011'), (0, '200001012'), (0, '200001013'), (0, '200001014'), (0, '200001015'),
    (0, '200001017'), (0, '200001018'), (0, '200001019'), (0, '200001020'), (0, '200001021'),
    (0, '200001022'), (0, '200001023'), (0, '200001024'), (0, '200001025'), (0, '200001026'),
    (0, '200001027'), (0, '200001028'), (0, '200001029'), (0, '200001030'), (0, '200001031'),
    (0, '200001032'), (0, '200001033'), (0, '200001034'), (0, '200001035'), (0, '200001036'),
    (0, '200001038'), (0, '200001039'), (0, '200001040'), (0, '200001041'), (0, '200001042'),
    (0, '200280004'), (0, '200400001');
UPDATE APLGRUPO SET CDGRUPO = (SELECT cdgrupo FROM grupousuario WHERE dsNomeGrupo = 'DEMONSTRAÇÃO')
WHERE CDGRUPO = 0;

-- The natural-person customer's vehicles in every research situation and link kind (fleet, own,
-- aggregate, third party, none and empty): one approved and valid, one approved and expired, four
-- without any request (their link's situation counts; the two awaiting a research among them),
-- every request concluded; and its linked persons likewise.
INSERT INTO VEICULO (cdVeic, nrPlaca, cdTpVeic, flSitVeic, dtUltPesq, vlDiasExpir, dtIncl, CdOp)
VALUES
    (150, 'RFS1A50', 1, 0, NULL, NULL, GETDATE(), 1),
    (151, 'RFS1B51', 2, 1, NULL, NULL, GETDATE(), 1),
    (152, 'RFS1C52', 1, 2, DATEADD(day, -30, GETDATE()), 365, GETDATE(), 1),
    (153, 'RFS1D53', 4, 2, DATEADD(day, -400, GETDATE()), 365, GETDATE(), 1),
    (154, 'RFS1E54', 1, 3, NULL, NULL, GETDATE(), 1),
    (155, 'RFS1F55', 2, 4, NULL, NULL, GETDATE(), 1),
    (156, 'RFS1G56', 1, 1, NULL, NULL, GETDATE(), 1),
    (157, 'RFS1H57', 5, 6, NULL, NULL, GETDATE(), 1),
    (158, 'RFS1J58', 1, NULL, NULL, NULL, GETDATE(), 1);
INSERT INTO VeicCli (cdVeic, cdCli, flVinculo, CdOpIncl, dtIncl, flSitVeic, dtUltPesq) VALUES
    (150, 130, 'F', 1, GETDATE(), 0, NULL),
    (151, 130, 'A', 1, GETDATE(), 1, NULL),
    (152, 130, 'T', 1, GETDATE(), 2, DATEADD(day, -30, GETDATE())),
    (153, 130, 'F', 1, GETDATE(), 2, DATEADD(day, -400, GETDATE())),
    (154, 130, 'P', 1, GETDATE(), 3, NULL),
    (155, 130, 'A', 1, GETDATE(), 4, NULL),
    (156, 130, 'T', 1, GETDATE(), 5, NULL),
    (157, 130, NULL, 1, GETDATE(), 6, NULL),
    (158, 130, '', 1, GETDATE(), NULL, NULL);

INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome, DtIncl, CdOp) VALUES
    (8201, 'F', '41827364513', 'ANA PAULA MOREIRA', GETDATE(), 1),
    (8202, 'F', '52938475624', 'BRUNO CARDOSO LIMA', GETDATE(), 1),
    (8203, 'F', '63049586761', 'CARLOS EDUARDO NUNES', GETDATE(), 1),
    (8204, 'F', '74150697817', 'DANIELA ROCHA PIRES', GETDATE(), 1),
    (8205, 'F', '85261708990', 'EDSON FARIAS COSTA', GETDATE(), 1),
    (8206, 'F', '96372819082', 'FABIANA TORRES MELO', GETDATE(), 1);
INSERT INTO PF (CdPFJ, vlDiasExpir, DtIncl, CdOp) VALUES
    (8201, 365, GETDATE(), 1), (8202, 365, GETDATE(), 1), (8203, 365, GETDATE(), 1),
    (8204, 365, GETDATE(), 1), (8205, 365, GETDATE(), 1), (8206, 365, GETDATE(), 1);
INSERT INTO PFCli (cdpfj, CdCli, flVinculo, CdOp, dtIncl, flSitPF, dtUltPesq) VALUES
    (8201, 130, 'F', 1, GETDATE(), 0, NULL),
    (8202, 130, 'A', 1, GETDATE(), 1, NULL),
    (8203, 130, 'T', 1, GETDATE(), 2, DATEADD(day, -20, GETDATE())),
    (8204, 130, 'F', 1, GETDATE(), 2, DATEADD(day, -500, GETDATE())),
    (8205, 130, 'A', 1, GETDATE(), 3, NULL),
    (8206, 130, NULL, 1, GETDATE(), NULL, NULL);

INSERT INTO SolicitacaoPesquisa (cdsolpesq, cdCli, cdpas, cdveic, cdpfj, stsolpesq, dhsolpesq,
    dtincl, cdop) VALUES
    (52, 130, 1, 152, NULL, 9, DATEADD(day, -31, GETDATE()), DATEADD(day, -31, GETDATE()), 1),
    (53, 130, 1, 153, NULL, 9, DATEADD(day, -401, GETDATE()), DATEADD(day, -401, GETDATE()), 1),
    (54, 130, 2, 154, NULL, 9, GETDATE(), GETDATE(), 1),
    (55, 130, 2, 155, NULL, 9, GETDATE(), GETDATE(), 1),
    (56, 130, 2, 157, NULL, 9, GETDATE(), GETDATE(), 1),
    (57, 130, 1, NULL, 8203, 9, DATEADD(day, -21, GETDATE()), DATEADD(day, -21, GETDATE()), 1),
    (58, 130, 2, NULL, 8204, 9, DATEADD(day, -501, GETDATE()), DATEADD(day, -501, GETDATE()), 1);

-- Invoice sending: HORIZONTE by FTP with a delivery hour and both service windows, BOA MESA by
-- e-mail; the forecast-start block defaults to 5 days.
INSERT INTO NotaFiscal (cdCli, flIntegracao, flMetodoIntegracao, dsServidor, dsUsuario, dsSenha,
    cdOpWS, hrPadraoEntrega, flUtilizaRecalcEntrega, flAcresceDiasDataPrevChegada,
    qtAcresceDiasDataPrevChegada, flNaoConsideraDomEntrega, dhJanAtendInicialDiasUteis,
    dhJanAtendFinalDiasUteis, dhJanAtendInicialSabDom, dhJanAtendFinalSabDom, cdOpIncl, dtIncl)
VALUES
    (102, 1, 1, 'ftp.horizonte-demo.invalid', 'nfe.horizonte', 'demo-ftp-2026', 20,
     '1899-12-30 14:00:00.000', 1, 1, 2, 1, '1899-12-30 08:00:00.000',
     '1899-12-30 18:00:00.000', '1899-12-30 08:00:00.000', '1899-12-30 12:00:00.000', 1,
     GETDATE()),
    (101, 1, 0, 'smtp.boamesa-demo.invalid', 'nfe@boamesa-demo.invalid', 'demo-mail-2026', 22,
     NULL, 0, 0, NULL, 0, NULL, NULL, NULL, NULL, 1, GETDATE());
UPDATE PARAM SET qtdeDiasMaiorDtIniAE = 5;

-- URA settings of BOA MESA and their change log: the 0800 group set with the automated URA for
-- drivers, then the password kind chosen by an operator who has since left (not in OP, so the
-- log window leaves that row out).
UPDATE CLIENTE SET nrGrupoTelefoniaUra = 4410, nrGrupoTelefoniaUra2 = 2210,
    UtilizaUraAutomatizada = 1, UtilizaUraAutomatizadaCli = 0, SenhaPadraoURA = 3
WHERE cdCli = 101;
INSERT INTO LogUra (cdCli, DtAlter, cdOp, dsMotivo, old_nrGrupoTelefoniaUra2,
    old_nrGrupoTelefoniaUra, old_nrGrupoTelefoniaUra3, old_UtilizaUraAutomatizada,
    old_UtilizaUraAutomatizadaCli, old_SenhaPadraoURA, new_nrGrupoTelefoniaUra2,
    new_nrGrupoTelefoniaUra, new_nrGrupoTelefoniaUra3, new_UtilizaUraAutomatizada,
    new_UtilizaUraAutomatizadaCli, new_SenhaPadraoURA) VALUES
    (101, DATEADD(day, -40, GETDATE()), 20, 'CLIENTE PASSOU A USAR A URA 0800 DA CENTRAL', 2210,
     NULL, NULL, 0, 0, 0, 2210, 4410, NULL, 1, 0, 0),
    (101, DATEADD(day, -12, GETDATE()), 9901, 'SENHA PELOS ULTIMOS DIGITOS DO CPF A PEDIDO DO CLIENTE',
     2210, 4410, NULL, 1, 0, 0, 2210, 4410, NULL, 1, 0, 3);

-- Customer groups, operator groups, forbidden commands and alert lists of the customer window's
-- two-list tabs: BOA MESA (101) belongs to the food group, forbids the siren, keeps the trunk
-- lock off its logistics trips, leaves police stations off its printed AE and raises no route
-- deviation alert for vehicles without an AE.
INSERT INTO GrupoCliente (cdgrupocli, dsnomegrupocli) VALUES
    (1, 'ALIMENTOS'), (2, 'BEBIDAS'), (3, 'ELETRÔNICOS'), (4, 'FARMACÊUTICOS');
INSERT INTO GrupoClienteCli (cdGrupoCli, CdCli, dtIncl, dtAlter, CdOp) VALUES
    (1, 101, GETDATE(), GETDATE(), 1), (2, 102, GETDATE(), GETDATE(), 1);
INSERT INTO grupousuario (dsNomeGrupo, FLRAMALLOGIN) VALUES
    ('CENTRAL DE MONITORAMENTO', 0), ('GERENCIAMENTO DE RISCO', 0), ('PRONTA RESPOSTA', 0);
INSERT INTO CliCMDNaoPerm (cdCli, cdCMD, dtIncl, cdOpIncl) VALUES (101, 15, GETDATE(), 1);
INSERT INTO CMDNaoPermitidosLogistica (cdCli, cdCMD, cdOpIncl) VALUES (101, 10, 1);
INSERT INTO TipoPontoApoioNaoImp (cdCli, cdTipoApoio) VALUES (101, 11), (101, 12);
INSERT INTO NConfNgerarSemAe (cdCli, cdTpNConf) VALUES (101, 1);
INSERT INTO NConfNgerarSemAeHist (cdCli, cdTpNconf, dsTipoOperacao, cdOp, dtIncl) VALUES
    (101, 1, 'I', 1, GETDATE());
