/*
 * Opens an IPv4 socket and binds it, handing back either the descriptor with an empty error or an
 * invalid one with a text naming protocol, address and port.
 */
#include "sim/bound_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

namespace tessel::sim {

BoundSocket BindSocket(int type, const std::string& address, int port) {
    const std::string where =
        std::string(type == SOCK_STREAM ? "TCP " : "UDP ") + address + ":" + std::to_string(port);
    UniqueFd socket(::socket(AF_INET, type | SOCK_CLOEXEC, 0));
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<uint16_t>(port));
    const int yes = 1;
    // || stops at the first step that fails, and SO_REUSEADDR has to be set before bind() to have
    // an effect on it.
    if (!socket.Valid() || inet_pton(AF_INET, address.c_str(), &local.sin_addr) != 1 ||
        setsockopt(socket.Get(), SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) != 0 ||
        bind(socket.Get(), reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0)
        return {UniqueFd(), "cannot bind " + where + ": " + std::strerror(errno)};
    return {std::move(socket), ""};
}

} // namespace tessel::sim
