#!/usr/bin/env python3
"""Puts built pictures together the way a scene places them, to review the
art: preview.py ASSET_DIR OUT_DIR [scene ...] writes one PNG per scene.

It follows the engine's rules on its own (origin lower-left, y up; a child's
position is in its parent's content space from the lower-left corner;
anchor; z order, negative z under the parent; flip mirrors only the node's
own picture; opacity-0 holders are not drawn) so it checks the parts'
sizes against the layouts independently of the art scripts."""

import base64
import math
import os
import struct
import subprocess
import sys


def data_uri(path):
    with open(path, "rb") as f:
        return "data:image/png;base64," + base64.b64encode(f.read()).decode()


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


class Node:
    def __init__(self, pic, pos=(0, 0), anchor=(0.5, 0.5), z=0, flip=False, hidden=False, scale=(1, 1),
                 rot=0.0, children=None, center=False):
        self.pic, self.pos, self.anchor, self.z = pic, pos, anchor, z
        self.flip, self.hidden, self.scale, self.rot = flip, hidden, scale, rot
        self.children = children or []
        self.center = center  # position = half the parent's size


def N(*a, **k):
    return Node(*a, **k)


def mul(a, b):
    return (a[0] * b[0] + a[2] * b[1], a[1] * b[0] + a[3] * b[1],
            a[0] * b[2] + a[2] * b[3], a[1] * b[2] + a[3] * b[3],
            a[0] * b[4] + a[2] * b[5] + a[4], a[1] * b[4] + a[3] * b[5] + a[5])


def render(asset_dir, nodes, out, H=768, W=1024, bg="#333"):
    items = []

    def visit(node, parent_m, parent_size):
        have = bool(node.pic) and os.path.exists(os.path.join(asset_dir, node.pic))
        if node.pic and not have:
            print("preview: no %s yet" % node.pic)
        w, h = png_size(os.path.join(asset_dir, node.pic)) if have else (0, 0)
        pos = (parent_size[0] / 2, parent_size[1] / 2) if node.center else node.pos
        r = math.radians(-node.rot)  # positive rotation is clockwise
        m = mul(parent_m, (1, 0, 0, 1, pos[0], pos[1]))
        m = mul(m, (math.cos(r), math.sin(r), -math.sin(r), math.cos(r), 0, 0))
        m = mul(m, (node.scale[0], 0, 0, node.scale[1], 0, 0))
        m = mul(m, (1, 0, 0, 1, -node.anchor[0] * w, -node.anchor[1] * h))
        kids = sorted(enumerate(node.children), key=lambda t: (t[1].z, t[0]))
        for _, k in kids:
            if k.z < 0:
                visit(k, m, (w, h))
        if have and not node.hidden:
            img = (-1, 0, 0, -1, w, h) if node.flip else (1, 0, 0, -1, 0, h)
            total = mul((1, 0, 0, -1, 0, H), mul(m, img))
            items.append('<image xlink:href="%s" width="%d" height="%d" transform="matrix(%s)"/>' % (
                data_uri(os.path.join(asset_dir, node.pic)), w, h,
                ",".join("%.4f" % v for v in total)))
        for _, k in kids:
            if k.z >= 0:
                visit(k, m, (w, h))

    top = sorted(enumerate(nodes), key=lambda t: (t[1].z, t[0]))
    for _, n in top:
        visit(n, (1, 0, 0, 1, 0, 0), (W, H))
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="%d" height="%d">'
           '<rect width="%d" height="%d" fill="%s"/>%s</svg>' % (W, H, W, H, bg, "".join(items)))
    subprocess.run(["rsvg-convert", "-o", out], input=svg.encode(), check=True)


def young_mermaid(x, y, hair_y=136, bottle=False):
    return N("BP_C2_Body.png", (x, y), z=1, hidden=True, children=[
        N("BP_C1_LSolder.png", (105, 203), (0.25, 0.9), flip=True, children=[
            N("BP_C1_LHand.png", (63, 12), (0.27, 0.9), flip=True, children=[
                N("MH_Liquid.png", (95, -10), (0.5, 1), hidden=not bottle),
                N("BP_C1_LFinger.png", (80, 13), (0.25, 0.9), flip=True)])]),
        N("BP_C2_Body.png", (59.5, 150), z=1, children=[
            N("BP_C1_Face.png", (54, 260), (0.4, 0.1), z=1, flip=True, children=[
                N("BP_C1_Eyes.png", (0, 0), (0, 0), flip=True),
                N("BP_C1_Lips_1.png", (0, 0), (0, 0), flip=True),
                N("BP_C2_Hair.png", (54, hair_y), (0.5, 0.9)),
                N("BP_C2_Ear.png", (23, 53))]),
            N("BP_C2_Tail.png", (63, 54), (0.73, 0.9)),
            N("BP_C2_Dress.png", (58, 85), (0.5, 1)),
            N("BP_C1_RSolder.png", (15, 205), (0.8, 0.9), flip=True, children=[
                N("BP_C1_RHand.png", (23, 16), (0.8, 0.9), flip=True, children=[
                    N("BP_C1_RFinger.png", (11, 12), (0.9, 0.9), flip=True)])])])])


def sister(x, y):
    return N("BP_C1_Body.png", (x, y), z=1, hidden=True, children=[
        N("BP_C1_LSolder.png", (15, 205), (0.75, 0.9), children=[
            N("BP_C1_LHand.png", (12, 0), (0.83, 0.9), children=[
                N("BP_C1_LFinger.png", (8, 13), (0.85, 0.9))])]),
        N("BP_C1_Body.png", (60.5, 150), z=1, children=[
            N("BP_C1_Face.png", (65, 260), (0.6, 0.1), z=1, children=[
                N("BP_C1_Eyes.png", (0, 0), (0, 0)), N("BP_C1_Lips_1.png", (0, 0), (0, 0)),
                N("BP_C1_Hair.png", (63, 136), (0.5, 0.9))]),
            N("BP_C1_Tail.png", (54, 54), (0.26, 0.9)),
            N("BP_C1_Dress.png", (50, 85), (0.5, 1)),
            N("BP_C1_RSolder.png", (100, 205), (0.2, 0.9), children=[
                N("BP_C1_RHand.png", (36, 15), (0.2, 0.9), children=[
                    N("BP_C1_RFinger.png", (48, 12), (0.1, 0.9))])])])])


def witch(x, y, raised=False):
    return N("Witch_Body.png", (x, y), z=1, hidden=True, children=[
        N("Witch_Dress.png", (60, 233), (0.5, 0.9)),
        N("Witch_LSolder.png", (20, 203), (0.75, 0.9), rot=40 if raised else 0, children=[
            N("Witch_LHand.png", (12, 13), (0.83, 0.9), rot=-10 if raised else 0, children=[
                N("Witch_LFinger2.png" if raised else "Witch_LFinger.png", (10, 15), (0.85, 0.9),
                  rot=20 if raised else 0, children=[
                    N("MH_Liquid.png", (28, 35), (0.5, 0), rot=-50, hidden=not raised)])])]),
        N("Witch_Body.png", (60.5, 150), z=1, children=[
            N("Witch_Face.png", (65, 260), (0.6, 0.1), z=1, children=[
                N("BP_C1_Eyes.png", (0, 0), (0, 0)), N("Witch_Lips_1.png", (0, 0), (0, 0)),
                N("Witch_Hair.png", (55, 136), (0.5, 0.9), children=[N("Witch_Hair2.png", (0, 0), (0, 0))]),
                N("Witch_Cap.png", (55, 136), (0.5, 0.3))]),
            N("Witch_Tail.png", (56, 60), (0.3, 0.9)),
            N("Witch_RSolder.png", (100, 205), (0.2, 0.9), children=[
                N("Witch_RHand.png", (36, 20), (0.2, 0.9), children=[
                    N("Witch_RFinger.png", (40, 12), (0.1, 0.9))])])])])


def fish(x, y):
    return N("FS_Fish_Body.png", (x, y), z=1, hidden=True, children=[
        N("FS_Fish_Wing_2.png", (145, 15), (0.5, 1)),
        N("FS_Fish_Wing_3.png", (190, 230)),
        N("FS_Fish_Tail.png", (347, 121), (0, 0.45)),
        N("FS_Fish_Body.png", center=True, z=1, children=[
            N("FS_Fish_Close.png", (0, 0), (0, 0), hidden=True),
            N("FS_Fish_Lips_1.png", (0, 0), (0, 0)),
            N("FS_Fish_Wing_1.png", (190, 50), (0, 0.6))])])


def common_ui(panel=True, sign="Talk_Sign_2.png", sign_x=630):
    out = [N("Back_BTN.png", (60, 600), z=10)]
    if panel:
        out.append(N("Talk_Panel_2.png", (512, 0), (0.5, 0), z=10, children=[
            N("Talk_Sign_1.png" if sign_x == 140 else sign, (sign_x, 150), (0.5, 0))]))
    return out


def cs_mermaid(x, y, legs=False):
    return N("CS_Body.png", (x, y), z=1, hidden=True, children=[
        N("CS_Sholder.png", (20, 246), (0.8, 0.8), flip=True, children=[
            N("CS_Hand.png", (0, 12), (0.8, 0.9), flip=True)]),
        N("CS_Sholder.png", (145, 246), (0.2, 0.8), children=[N("CS_Hand.png", (63, 16), (0.2, 0.9))]),
        N("CS_Body.png", (84.5, 155), z=1, children=[
            N("CS_Face.png", (85, 310), (0.5, 0.1), z=1, children=[
                N("CS_Eyes.png", (0, 0), (0, 0), flip=True), N("CS_Lips_1.png", (0, 0), (0, 0), flip=True),
                N("CS_Face_Dust.png", (82, 0), (0.5, 0)), N("CS_Hair.png", (85, 185), (0.5, 0.9))]),
            N("CS_Tail.png", (86, 65), (0.75, 0.9), hidden=legs, children=[N("CS_Tail_Dust.png", (0, 0), (0, 0))]),
            N("MH_Leg.png", (85, 70), (0.5, 1), hidden=not legs, children=[N("MH_T3_Dust.png", (0, 0), (0, 0))]),
            N("CS_Dress.png", (80, 115), (0.5, 1))])])


def scene_fish():
    return [N("Play_BG_7.png", (512, 384)), fish(712, 384), young_mermaid(212, 384, 138)] + common_ui()


def scene_party():
    return [N("Play_BG_2.png", (512, 384)), sister(812, 384), young_mermaid(212, 384)] + \
        common_ui(sign="Talk_Sign_3.png")


def scene_witch():
    return [N("Play_BG_2.png", (512, 384)), witch(812, 384, raised=True), young_mermaid(212, 384, bottle=True)] + \
        common_ui(sign="Talk_Sign_4.png")


def scene_cleanup():
    out = [N("Play_BG_4.png", (512, 384)), cs_mermaid(512, 330), N("Tool_Panel.png", (1024, 280), (1, 0.5), z=4)]
    for i in range(5):
        out.append(N("CS_Tool_Desk_%d.png" % (i + 1), (975, 480 - 100 * i), z=5))
    for i, p in enumerate([(460, 461), (511, 661), (584, 485), (609, 326), (511, 299)]):
        out.append(N("CS_T1_Dust_%d.png" % (i + 1), p, z=2))
    for i, p in enumerate([(517, 434), (497, 598), (548, 511), (510, 313), (420, 347)]):
        out.append(N("CS_T3_Dust_%d.png" % (i + 1), p, z=2))
    out.append(N("Plate.png", (150, 150), z=9))
    out.append(N("Hint_Hand.png", (700, 300), (0.1, 0.9), z=49))
    out.append(N("CS_Tool_Up_1.png", (640, 420), (0.83, 0.14), z=10))
    return out + common_ui(panel=False)


def scene_human():
    out = [N("Play_BG_6.png", (512, 384)), cs_mermaid(512, 700, legs=True),
           N("Tool_Panel.png", (1024, 280), (1, 0.5), z=4)]
    for i in range(5):
        out.append(N("MH_Tool_Desk_%d.png" % (i + 1), (975, 480 - 100 * i), z=5))
    places = [(481, 412), (475, 283), (476, 154), (546, 218), (550, 336)]
    for i, p in enumerate(places):
        out.append(N("MH_T4_Dust_%d.png" % (i + 1), p, z=2))
        out.append(N("MH_T2_Dust_%d.png" % (i + 1), (p[0] + 30, p[1] + 10), z=2))
    out.append(N("MH_Tool_Up_5.png", (700, 300), (0.7, 0.2), z=10))
    return out + common_ui(panel=False)


def scene_meet(awake=True):
    prince = N("MM_C1_Body.png", (612, 300), z=2, hidden=True, children=[
        N("MM_C1_LLeg.png", (-290, 65), (0.5, 0.8)), N("MM_C1_RLeg.png", (-290, 60), (0.5, 0.8)),
        N("MM_C1_Leg.png", (40, 65), (0.8, 0.5)),
        N("MM_C1_Face.png", (112, 268), (0.5, 0.1), children=[
            N("MM_C1_Close.png", (0, 0), (0, 0), hidden=True), N("MM_C1_Lips_1.png", (0, 0), (0, 0))]),
        N("MM_C1_Body.png", center=True, z=1, children=[
            N("MM_C1_RSolder.png", (130, 209), (0.6, 0.8), children=[N("MM_C1_RHand.png", (23, 18), (0.8, 0.9))])])])
    mermaid = N("MM_C2_Body.png", (412, 350), z=1, hidden=True, children=[
        N("MM_C2_LSolder.png", (140, 330), (0.25, 0.9), children=[
            N("MM_C2_LHand.png", (63, 12), (0.27, 0.9), children=[N("MM_C2_LFinger.png", (70, 13), (0.25, 0.9))])]),
        N("MM_C2_Body.png", center=True, z=1, children=[
            N("MM_C2_Face.png", (90, 384), (0.4, 0.1), z=1, children=[
                N("MM_C2_Eyes.png", (0, 0), (0, 0)), N("MM_C2_Lips_1.png", (0, 0), (0, 0)),
                N("MM_C2_Hair.png", (46, 121), (0.5, 0.9)), N("MM_C2_Ear.png", (0, 0), (0, 0))]),
            N("MM_C2_Dress.png", (97, 220), (0.5, 1)),
            N("MM_C2_RSolder.png", (63, 333), (0.8, 0.9), children=[
                N("MM_C2_RHand.png", (22, 16), (0.8, 0.9), children=[N("MM_C2_RFinger.png", (11, 12), (0.9, 0.9))])])])])
    out = [N("Play_BG_9.png", (512, 384)), mermaid]
    if awake:
        out.append(prince)
        out += common_ui(sign="Talk_Sign_5.png")
    else:
        out.append(N("MM_C1_Sleep_Body.png", (450, 200), z=2))
        out.append(N("Talk_Panel_1.png", (512, 0), (0.5, 0), z=4))
        for i, x in enumerate((362, 512, 662)):
            out.append(N("MM_Tool_Desk_%d.png" % (i + 1), (x, 50), z=5))
        out.append(N("MM_Tool_Up_1.png", (640, 214), (0.8, 0.1), z=10))
        out.append(N("MM_Tool_Up_2.png", (755, 255), z=10))
        out.append(N("MM_Tool_Up_3.png", (692, 268), z=10))
        out.append(N("MM_Heart_Back.png", (650, 300), (0.5, 0), z=3))
        out.append(N("Back_BTN.png", (60, 600), z=10))
    return out


def scene_sleep():
    return scene_meet(False)


def scene_dinner():
    out = [N("Play_BG_8.png", (512, 384)), N("DS_Chair.png", (250, 100), (0.5, 0), z=1),
           N("DS_Chair.png", (740, 100), (0.5, 0), z=1, flip=True),
           N("DS_C1_Body.png", (670, 350), z=1, hidden=True, children=[
               N("DS_C1_Body.png", center=True, z=1, children=[
                   N("DS_C1_Face.png", (208, 390), (0.5, 0.1), children=[
                       N("DS_C1_Close.png", (0, 0), (0, 0), hidden=True), N("DS_C1_Lips_1.png", (0, 0), (0, 0))])])]),
           N("DS_C2_Body.png", (300, 350), z=1, hidden=True, children=[
               N("DS_C2_Body.png", center=True, z=1, children=[
                   N("DS_C2_Face.png", (140, 350), (0.5, 0.1), z=1, children=[
                       N("DS_C2_Eyes.png", (0, 0), (0, 0)), N("DS_C2_Lips_1.png", (0, 0), (0, 0)),
                       N("DS_C2_Hair.png", (54, 140), (0.5, 0.9)), N("DS_C2_Ear.png", (0, 0), (0, 0))])])]),
           N("DS_Table.png", (512, 0), (0.5, 0), z=2),
           N("DS_Table_Cloth_3.png", (512, 0), (0.5, 0), z=2, children=[N("DS_Table_Cloth_Up.png", (40, 0), (0, 0))]),
           N("DS_Table_Plate_2.png", (300, 270), (0.5, 0), z=2, children=[
               N("DS_Table_Food_4.png", (72, 20), (0.5, 0))]),
           N("DS_Table_Plate_2.png", (660, 270), (0.5, 0), z=2, children=[
               N("DS_Table_Food_4.png", (72, 20), (0.5, 0))]),
           N("DS_Table_Drink_5.png", (180, 250), (0.5, 0), z=2), N("DS_Table_Drink_5.png", (780, 250), (0.5, 0), z=2),
           N("DS_Table_Flower_2.png", (460, 300), (0.5, 0), z=2), N("DS_Table_Candle_6.png", (480, 180), (0.5, 0), z=2),
           N("Tool_Panel.png", (1024, 300), (1, 0.5), z=4),
           N("DS_Desk_1.png", (975, 450), z=5), N("DS_Desk_2.png", (980, 300), z=5), N("DS_Desk_3.png", (980, 150), z=5),
           N("dott_sprite.png", (282, 510), z=60), N("dott_sprite.png", (672, 536), z=60),
           N("Back_BTN.png", (60, 600), z=10)]
    return out


def scene_chooser():
    out = [N("Play_BG_8.png", (512, 384)), N("DS_Table.png", (512, 0), (0.5, 0), z=2),
           N("DS_Table_Cloth_1.png", (512, 0), (0.5, 0), z=2, children=[N("DS_Table_Cloth_Up.png", (40, 0), (0, 0))]),
           N("Scroll_Panel.png", (512, 0), (0.5, 0), z=3), N("Close_BTN.png", (820, 125), z=10)]
    for v in range(4):
        out.append(N("DS_Table_Food_T%d.png" % (v + 1), (252 + 60 + 130 * v, 80), z=50))
    return out


def scene_kiss():
    prince = N("KS_C1_Body.png", (580, -170), (0.5, 0), z=1, hidden=True, children=[
        N("KS_C1_Face.png", (80, 595), (0.5, 0.1), children=[
            N("KS_C1_Close.png", (0, 0), (0, 0), hidden=True), N("KS_C1_Lips_1.png", (0, 0), (0, 0))]),
        N("KS_C1_Body.png", center=True, z=1, children=[
            N("KS_C1_Sholder.png", (135, 530), (0.5, 0.9), children=[N("KS_C1_Hand.png", (58, 45), (0.8, 0.9))])])])
    mermaid = N("KS_C2_Body.png", (420, -100), (0.5, 0), z=1, hidden=True, children=[
        N("KS_C2_Body.png", center=True, z=1, children=[
            N("KS_C2_Face.png", (170, 550), (0.6, 0.4), z=1, children=[
                N("KS_C2_Close.png", (0, 0), (0, 0), hidden=True), N("KS_C2_Lips_1.png", (0, 0), (0, 0))]),
            N("KS_C2_Hand_2.png", (95, 500), (0, 0.8))])])
    return [N("Play_BG_9.png", (512, 384)), N("Lvl_Water_Up.png", (512, 384)), prince, mermaid,
            N("MM_Heart_Back.png", (500, 180), (0.5, 0), z=3), N("MM_Heart_Clip.png", (500, 90), (0.5, 0), z=6)] + \
        common_ui(sign="Talk_Sign_5.png")


def scene_kiss_apart():
    s = scene_kiss()
    s[2].pos = (700, -170)
    s[3].pos = (300, -100)
    s[3].children[0].children[1].pic = "KS_C2_Hand_1.png"
    s[3].children[0].children[1].anchor = (0, 1)
    return s[:4] + s[6:]


def scene_title():
    ch = N("Main_Char.png", (660, 10), (0.5, 0), z=1, children=[
        N("MM_C2_LSolder.png", (300, 345), (0.25, 0.9), children=[
            N("MM_C2_LHand.png", (63, 12), (0.27, 0.9), children=[N("MM_C2_LFinger.png", (70, 13), (0.25, 0.9))])]),
        N("Main_Char.png", center=True, z=1, children=[
            N("MM_C2_RSolder.png", (230, 341), (0.8, 0.9), children=[
                N("MM_C2_RHand.png", (22, 16), (0.8, 0.9), children=[N("MM_C2_RFinger.png", (11, 12), (0.9, 0.9))])]),
            N("Main_Eyes.png", (0, 0), (0, 0)), N("Main_Close2.png", (0, 0), (0, 0), hidden=True),
            N("Main_Sholder2.png", (505, 230), (0.7, 0.8), children=[N("Main_Hand2.png", (28, 26), (0.8, 0.9))])])])
    return [N("mainscreen_bg.png", (512, 384)), N("Mian_Water.png", (0, 568), (0, 1)),
            N("Main_Tree.png", (0, 0), (0, 0), z=1), N("Main_Tree2.png", (660, 523), (0.5, 0), z=1), ch,
            N("mainscreen_title.png", (312, 480), z=5), N("mainscreen_play_btn.png", (400, 230), z=5),
            N("More_BTN.png", (100, 60), z=5), N("Star_BTN.png", (262, 60), z=5), N("Sound_On_BTN.png", (962, 60), z=5)]


def scene_map():
    out = [N("Level_BG.png", (0, 0), (0, 0)), N("Lvl_Water_Up.png", (512, 300), (0.5, 0)),
           N("Level_BG_1.png", (0, 0), (0, 0), z=3)]
    for p in [(99, 82), (742, 203), (96, 530), (573, 566), (970, 500)]:
        out.append(N("LS_Tree.png", p, (0.5, 0.1)))
    for i, p in enumerate([(237, 66), (644, 50), (422, 240), (115, 325), (290, 528), (558, 447), (847, 535), (935, 260)]):
        out.append(N("LS_Board_%d.png" % (i + 1), p, (0.5, 0), z=4))
    out += [N("L_Item_1.png", (327, 342), (0.5, 0), z=3), N("L_Item_2.png", (358, 137), (0.5, 0), z=3),
            N("L_Item_3.png", (1024, 0), (1, 0), z=3), N("Back_BTN.png", (60, 60), z=10)]
    return out


def scene_splash():
    return [N("Splash_BG.png", (512, 384), z=1), N("Splash_Bar_1.png", (512, 200), z=1),
            N("Splash_Bar_2.png", (512 - 150, 198), z=2)]


def scene_popup():
    return scene_party() + [N("Popup_BG.png", (512, 384), z=50), N("LC_Frame.png", (512, 384), z=50, children=[
        N("Home_BTN.png", (150, 100)), N("Replay_BTN.png", (420, 100))])]


SCENES = {k[6:]: v for k, v in globals().items() if k.startswith("scene_")}

if __name__ == "__main__":
    asset_dir, out_dir = sys.argv[1], sys.argv[2]
    os.makedirs(out_dir, exist_ok=True)
    for name in (sys.argv[3:] or SCENES):
        render(asset_dir, SCENES[name](), os.path.join(out_dir, name + ".png"))
        print(os.path.join(out_dir, name + ".png"))
