-- The trip consultation: every demo trip but 614 gets a risk rule (a trip without one is not
-- shown), histories of drivers, tractor, transporter, links and rule recalculations on trips 602
-- and 606, baits on 602 (new: credentials shown) and 609 (concluded: hidden), product groups and
-- values, and an Omnilink unit of level 44 with firmware 1.17 on trip 612 (1000 targets).
UPDATE VIAGEM SET cdGerRiscoCli = 1 WHERE cdGerRiscoCli IS NULL AND cdViag BETWEEN 601 AND 615
    AND cdViag <> 614;
UPDATE VIAGEM SET flTpOper = 2 WHERE cdViag IN (602, 606);
UPDATE VIAGEM SET dsMotivoCancela = 'CLIENTE CANCELOU O EMBARQUE POR FALTA DE DOCUMENTAÇÃO'
WHERE flSituacao = 3 AND dsMotivoCancela IS NULL;

INSERT INTO EmpRastreamento (CdEmpRastrea, vlInteligenciaEmb)
SELECT 37206, 100 WHERE NOT EXISTS (SELECT 1 FROM EmpRastreamento WHERE CdEmpRastrea = 37206);
UPDATE EmpRastreamento SET vlInteligenciaEmb = 100 WHERE CdEmpRastrea = 37206;
UPDATE EmpRastreamento SET vlInteligenciaEmb = 20 WHERE CdEmpRastrea = 17803;
INSERT INTO NivelSeg (cdEmpRastrea, nrNivelSeg, dsNivelSeg) VALUES (37206, '44', 'NÍVEL 44');
UPDATE VEICULO SET nrNivelSeg = '44', nrVersaoFirmware = '1.17.2'
WHERE cdEmpRastrea = 37206 AND cdEnderRastr = 'OM00012345';

INSERT INTO grupoprod (cdgrupoprod, dsgrupoprod) VALUES
    (1, 'PERECÍVEIS'), (2, 'ALTO VALOR'), (3, 'QUÍMICOS');
UPDATE Produtos SET cdgrupoprod = 1 WHERE cdProd IN (1, 2);
UPDATE Produtos SET cdgrupoprod = 2 WHERE cdProd IN (3, 4, 5);
UPDATE Produtos SET cdgrupoprod = 3 WHERE cdProd = 6;
UPDATE viagprod SET vlProdCarga = 25000 WHERE vlProdCarga IS NULL;

INSERT INTO TipoRastreamento (cdTpRastreamento, dsTpRastreamento) VALUES
    (1, 'RASTREAMENTO COM ESCOLTA'), (2, 'RASTREAMENTO SIMPLES');
UPDATE GerRiscoCli SET cdTipoRastreamento = 2 WHERE cdGerRiscoCli = 1;

INSERT INTO viaghistmot (cdViag, cdMot1, cdMot2, dtIncl, cdOp) VALUES
    (602, 1, NULL, DATEADD(day, -3, GETDATE()), 1),
    (602, 1, 2, DATEADD(day, -1, GETDATE()), 1);
INSERT INTO viaghistveic (cdViag, nrPlaca, dtIncl, cdOp) VALUES
    (606, 'XYZ9A87', DATEADD(day, -2, GETDATE()), 1),
    (606, 'ABC1D23', DATEADD(hour, -5, GETDATE()), 1);
INSERT INTO HistTrocaTransp (cdViag, cdTransp, cdTranspNova, dtAlt, cdOp) VALUES
    (602, 50, 50, DATEADD(day, -2, GETDATE()), 1);
INSERT INTO HistVinculacaoViag (cdViag, flAcao, cdMot1, cdMot2, nrPlacaVeic, cdOp, dtAlter) VALUES
    (606, 1, 1, NULL, 'ABC1D23', 1, DATEADD(day, -1, GETDATE())),
    (606, 2, 1, NULL, 'ABC1D23', 1, DATEADD(hour, -2, GETDATE()));
INSERT INTO HistRecalculoRegraViag (cdViag, cdGerRiscoCli, vlCargaOriginal, dtIncl) VALUES
    (602, 1, 95000.5, DATEADD(day, -2, GETDATE()));
INSERT INTO ViagRastrIsca (cdViag, cdEmpRastrea, nrIsca, dsSiteIsca, dsUsuSiteIsca,
    dsSenhaSiteIsca) VALUES
    (602, 211, 'ISCA-0042', 'https://iscas.example.invalid', 'operacao', 'demo123'),
    (609, 211, 'ISCA-0007', 'https://iscas.example.invalid', 'operacao', 'demo123');
