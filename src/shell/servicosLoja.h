#pragma once

#include <QString>

namespace zovi {

// The fields of the current-declaration record that the shell reads.
struct ResumoDeclaracao {
    long In_Declaracao = 0; // 0: no declaration open
    QString Nu_CNPJ;
    QString In_Situacao_Declaracao;
    QString No_Nome_Empresarial;
};

// What the shell uses of the store: the current-declaration record with its kept copy, the
// recovery of interrupted operations and the dictionaries loaded at start.
class ServicosLoja {
public:
    virtual ~ServicosLoja() = default;
    virtual ResumoDeclaracao DeclaracaoCorrente() = 0;
    virtual void LimpaDeclaracaoCorrente() = 0;
    virtual void LimpaDeclaracaoEEstabelecimento() = 0;
    virtual void GuardaDeclaracaoCorrente() = 0;
    virtual void RecuperaDeclaracaoCorrente() = 0;
    virtual void RecuperaOperacoesInterrompidas() = 0;
    // Symbols, masks, the sheet dictionary and the sheet-to-table array.
    virtual void CarregaDicionarios() = 0;
};

ServicosLoja &Loja();
void DefineServicosLoja(ServicosLoja *servicos);

// Holds the record in memory until the store's own record takes its place; recovery and
// dictionaries are the store's and do nothing here.
class ServicosLojaMemoria : public ServicosLoja {
public:
    ResumoDeclaracao DeclaracaoCorrente() override { return atual; }
    void LimpaDeclaracaoCorrente() override { atual = {}; }
    void LimpaDeclaracaoEEstabelecimento() override { atual = {}; }
    void GuardaDeclaracaoCorrente() override { copia = atual; }
    void RecuperaDeclaracaoCorrente() override { atual = copia; }
    void RecuperaOperacoesInterrompidas() override {}
    void CarregaDicionarios() override {}

    // What loading a declaration's row does to the record.
    void CarregaDeclaracaoCorrente(const ResumoDeclaracao &declaracao) { atual = declaracao; }

private:
    ResumoDeclaracao atual;
    ResumoDeclaracao copia;
};

} // namespace zovi
