-- databases: domains
-- The demo domain; its database lies in the folder :pasta, beside this one.

INSERT INTO Dominio (cdDominio, DSNOMEDOMINIO, dsDataBaseName, dsNumeroIP, dsNomeAliasBDE,
    dsLoginBanco, dsSenhaBanco, FLBASECLIENTE, flAtivo)
VALUES (1, 'DEMONSTRAÇÃO', :banco, :pasta, :banco, 'Sistema', '', 0, 1);

-- Customer 101's data lie in the segregated base of the demo domain.
INSERT INTO BASECLIENTE (cdCliTarv, CDBASE) VALUES (101, 1);
