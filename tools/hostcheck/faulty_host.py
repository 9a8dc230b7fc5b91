#!/usr/bin/env python3
"""A host that answers the game right, but for one deliberate fault, to show
what tools/host-check reports (and to test it).

usage: faulty_host.py [--fault NAME | --late SECONDS]

  (none)             answers right: the channel, every video watched, the privacy text
  no-channel         never answers onChannelInfo
  silent-video       never answers a video
  twice              answers every video twice
  empty-callmsg      answers videos with callMsg and an empty text
  bad-json           answers onChannelInfo with text that is not JSON
  wrong-type         answers onChannelInfo with "showExit": "true" (a text, not a boolean)
  bad-line           writes a line that is not of the protocol
  unknown-message    answers onChannelInfo with a misspelt message name
  wrong-object       sends its messages to an object that does not exist
  unknown-operation  answers onReqOperate with an operation the game does not know

--late SECONDS answers right, each answer that much later (a slow host; the
game may have ended before the last ones come).
"""

import json
import sys
import threading

FAULTS = ["no-channel", "silent-video", "twice", "empty-callmsg", "bad-json", "wrong-type", "bad-line",
          "unknown-message", "wrong-object", "unknown-operation"]

CHANNEL = {"channelName": "test", "mail": "support@example.com", "moreGames": True, "ysclBtn": True,
           "showMail": True, "showAdIcon": False, "showExit": True, "showLogout": True, "platform": "Pc",
           "showSideCard": False}


def escape(text):
    return text.replace("\\", "\\\\").replace("\n", "\\n").replace("\r", "\\r").replace("\t", "\\t")


def main():
    fault, late = None, 0.0
    if len(sys.argv) == 3 and sys.argv[1] == "--fault" and sys.argv[2] in FAULTS:
        fault = sys.argv[2]
    elif len(sys.argv) == 3 and sys.argv[1] == "--late":
        late = float(sys.argv[2])
    elif len(sys.argv) != 1:
        sys.exit(__doc__)
    receiver = "GameObject" if fault == "wrong-object" else "ClientIdeMessage"
    lock = threading.Lock()

    def write(message, text):
        with lock:
            sys.stdout.write("msg %s %s %s\n" % (receiver, message, escape(text)))
            sys.stdout.flush()

    def send(message, text=""):
        if late > 0:
            threading.Timer(late, write, (message, text)).start()
        else:
            write(message, text)

    for raw in sys.stdin:
        line = raw.rstrip("\n")
        if line.startswith("hello ") and fault == "bad-line":
            sys.stdout.write("message ClientIdeMessage callMsg ok\n")
            sys.stdout.flush()
        if not line.startswith("call "):
            continue
        name, _, text = line[5:].partition(" ")
        if name == "onChannelInfo":
            if fault == "no-channel":
                continue
            if fault == "bad-json":
                send("callChannel", '{"moreGames": tru')
            elif fault == "wrong-type":
                send("callChannel", json.dumps(dict(CHANNEL, showExit="true")))
            elif fault == "unknown-message":
                send("callChanel", json.dumps(CHANNEL))
            else:
                send("callChannel", json.dumps(CHANNEL))
        elif name in ("ADShowVideo", "TestADShowVideo"):
            if fault == "silent-video":
                continue
            send("callMsg", "" if fault == "empty-callmsg" else text or "watched")
            if fault == "twice":
                send("callMsg", text or "watched")
        elif name == "YinSiZhengCeVal":
            send("callYSVal", "Our privacy policy: nothing about you leaves this device.")
        elif name == "onReqOperate" and fault == "unknown-operation":
            send("callAcceptOperate", "lucky bag rain")


if __name__ == "__main__":
    main()
