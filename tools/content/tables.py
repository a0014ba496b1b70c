"""Writes the shipped text tables: UTF-8, '|' between fields, CR LF after every row."""

import os

import catalogue as C

SKIN_TAB_BACK = "tab_back"
SUBTAB_BACK = "subtab_back"


def _check(field):
    text = str(field)
    if any(ch in text for ch in ";|\r\n"):
        raise ValueError(f"table field may not hold ';', '|' or a line break: {text!r}")
    return text


def _num(v):
    if isinstance(v, float):
        return repr(v) if v != int(v) else str(int(v))
    return str(v)


def write_table(path, header, rows):
    lines = ["|".join(_check(h) for h in header)]
    for r in rows:
        assert len(r) == len(header), (path, r)
        lines.append("|".join(_check(_num(f)) for f in r))
    data = "".join(line + "\r\n" for line in lines).encode("utf-8")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def job_reward_indices(items):
    by_name = {it.name: it for it in items if it.buy_type == 2}
    return {job.index: by_name[job.reward_item_name].index for job in C.JOBS}


def write_all(root, items):
    gt = os.path.join(root, "client", "GameTable")
    write_table(
        os.path.join(gt, "ITM6"),
        ["index", "Category", "ItemName", "IconFileName", "ResourceFileName", "m_BuyType",
         "m_isShow", "m_isPrice", "m_iPoint", "m_iSubCATIndex", "m_isShowArm",
         "m_UnLockNeedPoint", "m_iSTOIndex"],
        [[it.index, C.CAT_BY_KEY[it.cat].index, it.name, it.icon,
          bg_sprite(it) if it.cat == "bg" else it.res, it.buy_type, it.show, it.price,
          it.point, it.sub, it.show_arm, it.unlock_point, it.store] for it in items])
    write_table(
        os.path.join(gt, "CAT"),
        ["m_Index", "m_Name", "m_BackSpriteName", "m_FrontSpriteName", "m_isShow",
         "m_CategoryIndex"],
        [[c.index, c.name, SKIN_TAB_BACK, "tab_" + c.key, c.show, c.index]
         for c in C.CATEGORIES])
    write_table(
        os.path.join(gt, "SCA"),
        ["m_Index", "m_Name", "m_BackSpriteName", "m_FrontSpriteName", "m_isShow",
         "m_MainCatIndex"],
        [[s.index, s.name, SUBTAB_BACK, f"subtab_{s.cat}_{s.key}", s.show,
          C.CAT_BY_KEY[s.cat].index] for s in C.SUBCATEGORIES])
    rewards = job_reward_indices(items)
    write_table(
        os.path.join(gt, "ALB3"),
        ["m_Index", "m_AlbaName_KOR", "m_AlbaName_ENG", "m_ImageFileName", "m_AlbaAniFileName",
         "m_NeedMin", "m_RewardRubyCnt", "m_OpenPoint", "m_BoyName_KOR", "m_BoyName_ENG",
         "m_BoyFaceSpriteName", "m_BoyMaxLovePoint", "m_BoyTalk_KOR", "m_BoyTalk_ENG",
         "m_RewardItemIndex"],
        [[j.index, j.name_ko, j.name_en, f"alba_{j.key}", f"albaani_{j.key}", float(j.minutes),
          j.reward, j.open_point, j.boy_ko, j.boy_en, f"boyface_{j.index}", j.max_love,
          j.talk_ko, j.talk_en, rewards[j.index]] for j in C.JOBS])
    write_table(
        os.path.join(gt, "SDT"),
        ["m_iIndex", "m_SoundFileName", "m_isBGM", "m_fDefaultVolume"],
        [[i, n, bgm, vol] for i, n, bgm, vol in C.SOUNDS])
    write_table(
        os.path.join(gt, "STO"),
        ["m_Index", "m_StoreName_KOR", "m_StoreName_ENG", "m_ShowCategory", "m_ImageFileName"],
        [[i, ko, en, ",".join(str(c) for c in cats), f"shopbg{i}"]
         for i, ko, en, cats in C.STORES])
    write_table(
        os.path.join(gt, "PRS"),
        ["index", "m_PreviewImageFileName", "PreviewItmIndexes"],
        [[n, f"preset_{n}", ",".join(str(i) for i in idx)]
         for n, _title, idx in C.preset_indices(items)])


def bg_sprite(it):
    return f"bg_{it.style}_{it.colour}"
