"""Helpers shared by the scripts that author the code tables under data/codes."""

import os
import unicodedata

RAIZ = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
CODIGOS = os.path.join(RAIZ, "data", "codes")


def maiusculas_sem_acento(texto):
    """Upper case without diacritics, as the authority's own tables write names."""
    decomposto = unicodedata.normalize("NFD", texto.replace("\u2019", "'"))
    simples = "".join(c for c in decomposto if not unicodedata.combining(c))
    return " ".join(simples.upper().split())


def grava_tsv(tabela, colunas, linhas, comentario=None):
    """Writes data/codes/<tabela>.tsv with a header line and one row per line."""
    caminho = os.path.join(CODIGOS, tabela + ".tsv")
    with open(caminho, "w", encoding="utf-8", newline="\n") as f:
        if comentario:
            for linha in comentario.splitlines():
                f.write("# " + linha + "\n")
        f.write("\t".join(colunas) + "\n")
        for linha in linhas:
            campos = [str(c) for c in linha]
            for c in campos:
                if "\t" in c or "\n" in c or "\\" in c:
                    raise ValueError("field needs escaping: %r" % c)
                # The declaration files are written in Latin-1.
                c.encode("latin-1")
            f.write("\t".join(campos) + "\n")
    return caminho
