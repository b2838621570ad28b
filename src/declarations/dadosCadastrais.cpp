#include "declarations/dadosCadastrais.h"

#include "store/consulta.h"
#include "store/controleDados.h"
#include "store/declaracaoCorrente.h"

namespace zovi {

void VinculaNaturezaJuridica(ControleDados &DaNatJur) {
    DaNatJur.DefineFonte(sqlNatJur, {}, "CB_NATUREZA_JURIDICA");
    DaNatJur.Atualiza();
}

void VinculaAtividadeEconomica(ControleDados &daAtEcon) {
    daAtEcon.DefineFonte(sqlAtEcon, {}, "CB_ATIVIDADE_ECONOMICA");
    daAtEcon.Atualiza();
}

bool BuscaNaturezaJuridica(const ControleDados &DaNatJur, const QString &codigo) {
    if (codigo.trimmed() == GrupoNaturezaJuridica)
        return false;
    const auto linha = DaNatJur.BuscaPrimeiro("Co_Natureza_Juridica", codigo);
    if (!linha)
        return false;
    RegDeclaracao.No_Natureza_Juridica = linha->value("No_Natureza_Juridica");
    RegDeclaracao.Co_Natureza_Juridica = linha->value("Co_Natureza_Juridica");
    return true;
}

bool BuscaAtividadeEconomica(const ControleDados &daAtEcon, const QString &codigo) {
    if (codigo.trimmed() == GrupoAtividadeEconomica)
        return false;
    const auto linha = daAtEcon.BuscaPrimeiro("Co_Atividade", codigo);
    if (!linha)
        return false;
    RegDeclaracao.Co_Atividade_Economica = linha->value("Co_Atividade");
    RegDeclaracao.No_Atividade = linha->value("No_Atividade");
    return true;
}

void AtualizaAtividadeSede() {
    ExecutaComando("UPDATE IPI_ESTABELECIMENTOS SET Co_Atividade_Economica = ? "
                   "WHERE In_Declaracao = ? AND substr(Nu_CNPJ_Estabelecimento, 1, 4) = '0001'",
                   {RegDeclaracao.Co_Atividade_Economica.texto(), RegDeclaracao.In_Declaracao});
}

} // namespace zovi
