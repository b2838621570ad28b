#pragma once

namespace zovi {

// What the main window's load asks of the store. The program uses the store itself; tests put
// their own in its place to watch the load.
class ServicosLoja {
public:
    virtual ~ServicosLoja() = default;
    virtual void RecuperaOperacoesInterrompidas();
    // Symbols, masks, the sheet dictionary and the sheet-to-table array.
    virtual void CarregaDicionarios();
};

ServicosLoja &Loja();
void DefineServicosLoja(ServicosLoja *servicos);

} // namespace zovi
