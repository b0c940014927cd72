-- The vehicle register's tracking companies: AutoSat (38315), whose tracker numbers hold letters
-- (EmpRastreamento type 1, in tech.sql), joins the companies the register lists, with its
-- security levels; the others list with type 0.
INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome, dsRua, nrRua, dsBairro, nrCEP,
    CdCid, nrDDD1, nrFone1, cdPaisOrigem, DtIncl, CdOp) VALUES
    (38315, 'J', '38315000000153', 'AUTOSAT SISTEMAS DE RASTREAMENTO LTDA', 'RUA DOS TRILHOS',
     '400', 'CENTRO', '80010000', 4106902, '41', '30038315', 1, GETDATE(), 1);
INSERT INTO PJ (cdpfj, cdcid, dsnomefantasia, dtincl, cdop) VALUES
    (38315, 4106902, 'AUTOSAT', GETDATE(), 1);
INSERT INTO NivelSeg (cdEmpRastrea, nrNivelSeg, dsNivelSeg) VALUES
    (38315, 'N1', 'NÍVEL 1'), (38315, 'N2', 'NÍVEL 2');
