#pragma once

#include <QList>
#include <QString>

namespace zovi {

struct TypeDeclaracao;

// Folder captions, in their fixed order.
inline const QString PastaCadastro = "Cadastro";
inline const QString PastaIRPJ = "IRPJ";
inline const QString PastaCSLL = "CSLL";
inline const QString PastaRET = "RET";
inline const QString PastaPisCofins = "PIS/Pasep - Cofins";
inline const QString PastaIPI = "IPI";
inline const QString PastaInformacoes = "Informações";

// Captions of the IPI entries the navigation looks for.
inline const QString GrupoEstabelecimentos = "Estabelecimentos Industriais ou Equiparados - F28";
inline const QString GrupoEstabelecimentoCorrente = "Estabelecimento Corrente";

// Groups of the "Informações" folder.
inline const QString GrupoIncentivosFiscais = "Incentivos Fiscais";
inline const QString GrupoPrecosTransferencia = "Preços de Transferência";
inline const QString GrupoParticipacoesExterior = "Participações no Exterior";
inline const QString GrupoDemonstracoesFinanceiras = "Demonstrações Financeiras";
inline const QString GrupoInformacoesGerais = "Informações Gerais";

// One entry of a folder as its rule fills it. Pai is the position (from 1) of the entry it
// hangs under, 0 at the top level; a group has no sheet code.
struct EntradaRegra {
    QString Titulo;
    QString Ficha;
    int Pai = 0;
    bool TemFilhos = false;

    bool operator==(const EntradaRegra &) const = default;
};
using EntradasPasta = QList<EntradaRegra>;

// The entries of each folder for a declaration, in tree order. A folder that does not exist for
// the declaration may still get entries here: whether it exists is DefinePastasFichas' decision.
EntradasPasta EntradasCadastro();
EntradasPasta EntradasIRPJ(const TypeDeclaracao &d);
EntradasPasta EntradasCSLL(const TypeDeclaracao &d);
EntradasPasta EntradasRET();
EntradasPasta EntradasPisCofins(const TypeDeclaracao &d);
EntradasPasta EntradasIPI();
EntradasPasta EntradasInformacoes(const TypeDeclaracao &d);

// The folders of a declaration with their entries, from "Cadastro" to "Informações".
struct PastaRegra {
    QString Legenda;
    EntradasPasta Entradas;
};
QList<PastaRegra> PastasDaDeclaracao(const TypeDeclaracao &d);

} // namespace zovi
