-- The demo customers' carriers with their notice lists, a pseudonym, one De/Para link, and an
-- insurer that is also a customer.

UPDATE TranspCli SET DSEMAILFIMVIAG = 'chegadas@rodovale-demo.invalid',
    DSEMAILINIVIAG = 'saidas@rodovale-demo.invalid;torre@rodovale-demo.invalid',
    CDOP = 1, DTINCL = GETDATE(), FLATIVO = 1
WHERE cdcli = 101 AND cdtransp = 50;
UPDATE TranspCli SET DsEmailNConf = 'qualidade@boamesa-demo.invalid', CDOP = 1,
    DTINCL = GETDATE(), FLATIVO = 1
WHERE cdcli = 101 AND cdtransp = 60;
-- Carrier 60 stands for carrier 50 in customer 101's invoices.
UPDATE TranspCli SET cdTranspVinculo = 50 WHERE cdcli = 101 AND cdtransp = 60;

INSERT INTO PseudoTransp (cdCli, cdTransp, dsPseudonimo, cdOp, dtIncl) VALUES
    (101, 50, 'RODOVALE TRANSPORTES', 1, GETDATE());
INSERT INTO PseudoTranspHist (cdCli, cdTransp, dsPseudonimo, dsAcao, cdOp, dtAlteracao) VALUES
    (101, 50, 'RODOVALE TRANSPORTES', 'ADICIONADO', 1, GETDATE());

UPDATE CORRETORA SET dtIncl = GETDATE(), dtAlter = GETDATE(), CdOp = 1 WHERE cdCorret = 140;
UPDATE SEGURADORA SET dtIncl = GETDATE(), dtAlter = GETDATE(), CdOp = 1 WHERE cdSeg = 141;
INSERT INTO SEGURADORA (cdSeg, dtIncl, dtAlter, CdOp) VALUES (131, GETDATE(), GETDATE(), 1);
