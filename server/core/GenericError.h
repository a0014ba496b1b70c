#pragma once
// The one answer for every request the server cannot take: a body that does
// not decode, decipher or parse, or a command this server does not serve.
// It is the same bytes whatever went wrong, so a client learns nothing about
// where a forged request failed.

#include "server/core/RequestHandler.h"

namespace server {

inline Answer GenericErrorAnswer() {
    return Answer{"error", "0", "요청을 처리할 수 없습니다. The request could not be handled.", -1};
}

}  // namespace server
