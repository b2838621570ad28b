#pragma once

#include "store/erros.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace zovi {

// One line of a sheet's record layout (DIC_LINHAS), value columns 1 to 3 at index 0 to 2.
struct LinhaLeiaute {
    int Nu_Ordem_Layout = 0;
    int Nu_Pos_Inicial = 0;
    int Nu_Tamanho = 0;
    std::array<int, 3> Co_Formato{};
};

// A sheet's record layout: its DIC_FICHAS entry and the lines written to the file, in the
// order of Nu_Linha_Corrida and Nu_Ordem_Layout (what the writer and the import take of them).
struct LeiauteFicha {
    QString Nu_Ficha;
    int Nu_Pri_Cpo_Tabela = 0;
    int Nu_Ult_Cpo_Tabela = 0;
    QString No_Tabela;
    int Nu_Pri_Cpo_Layout = 0;
    int Nu_Ult_Cpo_Layout = 0;
    int Nu_Tamanho_Registro = 0;
    QList<LinhaLeiaute> linhas;
};

// The layout shared by the file writer and the import: the lines of presentation 0, 1 or 3 with
// a layout order; a sheet without them gives an empty layout. Every sheet's layout is read at
// once, the first time one is asked for, and kept while the same database is open. An error
// goes to TrataErroImportacao: repeated on 1, no layout (nullopt) on 0.
std::optional<LeiauteFicha> SQLDicFichasDicLinhas(const QString &ficha);
// The last table column that a layout line of the table's sheets can take (the largest
// Nu_Ult_Cpo_Tabela of its sheets, the table named without regard to case); -1 when no sheet of
// the table has a layout, or the layouts could not be read.
int UltimoCampoDaTabela(const QString &tabela);

// A reading in progress, which the error handler sends back to its record's start or stops: the
// import's state installs itself while it lives.
class LeituraInterrompivel {
public:
    virtual void VoltaAoRegistro() = 0;
    virtual void Para() = 0;

protected:
    ~LeituraInterrompivel() = default;
};
// Installs the reading in progress (nullptr: none); gives the one it replaces.
LeituraInterrompivel *DefineLeituraInterrompivel(LeituraInterrompivel *leitura);

// The error handler of the file writer and the import: reports the error, puts the import's
// reading position back to the start of its record and gives 1 (repeat the step) on Yes or
// Retry; otherwise stops an import in progress and gives 0.
int TrataErroImportacao(const ErroZovi &erro);

// TrataErroImportacao for a step that is run again where it stands: on a repeat the import's
// reading position stays where the step found it, so the rest of the record is not read twice.
int TrataErroDoPasso(const ErroZovi &erro);

// Runs a step, repeating it while TrataErroDoPasso asks for it; nullopt (false for a step that
// returns nothing) when given up.
template <class Passo> auto RepeteComTratamento(Passo passo) {
    return RepeteEnquantoPedido(passo,
                                [](const ErroZovi &erro) { return TrataErroDoPasso(erro) == 1; });
}

} // namespace zovi
