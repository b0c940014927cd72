-- databases: domains
-- The demo domain; its database lies in the folder :pasta, beside this one.

INSERT INTO Dominio (cdDominio, DSNOMEDOMINIO, dsDataBaseName, dsNumeroIP, dsNomeAliasBDE,
    dsLoginBanco, dsSenhaBanco, FLBASECLIENTE, flAtivo)
VALUES (1, 'DEMONSTRAÇÃO', :banco, :pasta, :banco, 'Sistema', '', 0, 1);
