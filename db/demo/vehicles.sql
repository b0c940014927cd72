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

-- Immobilizer technologies: the Omnilink and Autotrac rows of the customers' immobilizer lists
-- are offered as kind "5"; vehicle 1 carries the Omnilink immobilizer of customer 101.
UPDATE EmpRastreamento SET dsTipoRastrIsca = '5' WHERE CdEmpRastrea = 37206;
UPDATE EmpRastreamento SET dsTipoRastrIsca = '2,5' WHERE CdEmpRastrea = 211;
UPDATE VEICULO SET cdEmpImobilizador = (SELECT cdCliEmpImobilizador FROM cliempimobilizador
    WHERE cdCli = 101 AND cdEmpRastrea = 37206), dsIdImobilizador = 'IMB-000123',
    dsSite = 'https://imobilizador.exemplo/Acesso', dsUsuario = 'Frota.Abc',
    dsSenha = 'Demo-Senha1' WHERE cdVeic = 1;
